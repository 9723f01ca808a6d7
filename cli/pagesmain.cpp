// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli-pages: the commands of hytrace-cli that draw pages (sheet, print, list to a PDF, profile).
// hytrace-cli becomes this program with its arguments unchanged, so that its other commands start
// without Qt Gui.
#include "cli/clioutput.h"
#include "cli/listcommand.h"
#include "cli/listpagescommand.h"
#include "cli/printcommand.h"
#include "cli/sheetcommand.h"
#include "core/filenames.h"
#include "core/platform.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Drawing needs fonts, and fonts a GUI application; no window is ever shown. A usage text needs none:
// a GUI application wants a display session (and warns without one).
bool drawsPages(int argc, char **argv)
{
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return false;
    return CommandDrawsPages(argc, argv);
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (drawsPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", Platform::HeadlessQtPlatform());
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int run(const QString &command, const QStringList &args)
{
    if (command == u"sheet") return RunSheet(args);
    if (command == u"print") return RunPrint(args);
    if (command == u"list") return RunList(args, WriteListPagesPdf);
    if (command == u"profile") return RunProfile(args, WriteDepthProfiles);
    std::fputs("hytrace-cli-pages は hytrace-cli の sheet, print, list (PDF), profile を実行します。"
               "hytrace-cli から使ってください。\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    Platform::PrepareStandardStreams();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QStringList args = CommandArguments(argc, argv);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    const int exitCode = run(command, args);
    // What went to standard output must have arrived: a full disk under a redirection is an error.
    if (!StandardOutputComplete()) return exitCode == 0 ? 1 : exitCode;
    return exitCode;
}
