// SPDX-License-Identifier: GPL-3.0-or-later
// The program's peak memory after a result list of 5 x 100 test files: starts the application as
// hytrace does, opens the result list window from the main window's command, evaluates the text
// result list of the selection and reports the peak resident set size.
// Usage: bench_gui_memory APPFOLDER FOLDER STEM1 [STEM2 ...]
// APPFOLDER is a scratch program folder; its "HYTLIST.DAT" is replaced by the selection.
#include "app/hytraceapp.h"
#include "bench/benchutil.h"
#include "core/textfile.h"
#include "list/ichiranhyo.h"
#include "list/listselection.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: bench_gui_memory APPFOLDER FOLDER STEM...\n", stderr);
        return 2;
    }
    const QString appFolder = args[0];
    QString folder = args[1];
    if (!folder.endsWith(u'/')) folder += u'/';
    ListSelection rows;
    for (int i = 2; i < args.size() && i - 2 < ListRowCount; ++i)
        rows[static_cast<size_t>(i - 2)] = {folder, args[i], QString()};
    if (!WriteCp932File(ListSelectionFilePath(appFolder), ListSelectionText(rows, DefaultListTitle))) {
        std::fputs("cannot write the selection file\n", stderr);
        return 1;
    }

    HytraceApp hytrace(appFolder);
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs &dialogs = *scripted;
    hytrace.setDialogs(std::move(scripted));
    hytrace.startUp();
    QApplication::processEvents();
    const double atStart = bench::PeakRssMiB();

    hytrace.mainWindow().commands().resultList->trigger();
    QApplication::processEvents();
    IchiranHyo *list = hytrace.listWindow();
    if (!list) {
        std::fputs("the result list window did not open\n", stderr);
        return 1;
    }
    // The message about the lines left out, then the save dialog of the text list.
    dialogs.press(QMessageBox::Ok);
    dialogs.choose(QDir(appFolder).filePath(QStringLiteral("list.txt")));
    QElapsedTimer t;
    t.start();
    list->evaluate(ListOutput::Text);
    const double evalMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    std::printf("The program with its result list (%d lines, %d left out):\n", hytrace.list().LineCount,
                hytrace.list().LinesLeftOut);
    bench::Figure("peak RSS after start-up (main window shown)", atStart, "MiB");
    bench::Figure("evaluation in the window", evalMs, "ms");
    bench::Figure("peak RSS after the 5 x 100 result list", bench::PeakRssMiB(), "MiB");
    return hytrace.list().LineCount > 0 ? 0 : 1;
}
