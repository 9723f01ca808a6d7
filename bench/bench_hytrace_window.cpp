// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the program to its first painted main window: the same steps as hytrace's main,
// then the end of the process once the main window has been painted. The program folder is the first
// argument (a scratch folder), so no settings file of a real installation is read. With --phases the
// program prints the wall time of each step of the start-up, and then times the printer steps that
// follow the first frame.
#include "app/hytraceapp.h"
#include "bench/benchutil.h"
#include "bench/firstpaint.h"
#include "ui/main/hytest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstring>

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    const bool phases = argc > 2 && std::strcmp(argv[2], "--phases") == 0;
    double last = 0;
    auto phase = [&](const char *what) {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (phases) bench::Figure(what, now - last, "ms");
        last = now;
    };
    QApplication app(argc, argv);
    phase("QApplication");
    SetUpApplication(app);
    phase("name, icon, faces, Qt translation");
    HytraceApp hytrace(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    phase("HytraceApp");
    hytrace.startUp();
    phase("startUp (settings file, main window built and shown)");
    // The printer steps of the start-up follow the first frame: they are not part of the figure.
    EndOnFirstPaint end(hytrace.mainWindow(), [&] {
        phase("event loop to the first paint");
        if (!phases) return;
        hytrace.finishStartUp();
        phase("printer steps, after the first frame");
    });
    return app.exec();
}
