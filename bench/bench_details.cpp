// SPDX-License-Identifier: GPL-3.0-or-later
// How long the analysis details window takes to follow one edit of a full form (8 rate rows, 29
// recovery readings): from the changed level box to the window analysed again and painted.
// Usage: bench_details [--runs N]
#include "bench/benchutil.h"
#include "core/numbers.h"
#include "ui/common/dialogs.h"
#include "ui/details/frmdetails.h"
#include "ui/main/hytest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = bench::TakeRuns(args, 51);

    Session session;
    ResetTestRecordAtStartUp(session.test, 0);
    TestRecord &r = session.test;
    r.DepthTop = 5;
    r.DepthBottom = 7;
    r.InitialLevel = 1.9f;
    r.StableLevel = 5.4f;
    r.RateRowCount = WindowRateRows;
    for (int i = 1; i <= WindowRateRows; ++i) {
        r.RateTime[static_cast<size_t>(i)] = 2.5f * static_cast<float>(i);
        r.RateVolume[static_cast<size_t>(i)] = 5.0f;
    }
    r.RecRowCount = WindowRecoveryRows - 1;
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        r.RecTime[static_cast<size_t>(i)] = static_cast<float>(i) * 2;
        r.RecLevel[static_cast<size_t>(i)] = 1.9f + 3.5f / (1.0f + 0.3f * static_cast<float>(i));
    }
    r.FitPoints = 4;
    ScriptedDialogs dialogs;
    EntryForm form(session.test, session.document);
    Hytest window(session, form, dialogs);
    window.startUp();
    window.showRecord();
    window.show();
    FrmDetails details(form, session.settings);
    QObject::connect(&window, &Hytest::testEdited, &details, &FrmDetails::scheduleRefresh);
    details.show();
    QCoreApplication::processEvents();
    (void)details.grab();

    auto *level = window.findChild<QLineEdit *>(QStringLiteral("wl2(12)"));
    int k = 0;
    const double ms = bench::MedianMs(runs, [&] {
        level->setText(FormatMask(2.0f + 0.01f * static_cast<float>(k++ % 50), Mask::D3));
        QCoreApplication::processEvents();
        (void)details.grab();
    });
    const double analysisOnly = bench::MedianMs(runs, [&] { details.refresh(); });
    std::printf("  details window, one edit of a full form: analysed and painted %.2f ms, analysed %.2f ms "
                "(median of %d; goal <= 16 ms)\n",
                ms, analysisOnly, runs);
    return 0;
}
