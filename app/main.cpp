// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace: the simple permeability test (recovery method) evaluation program.
#include "app/commandline.h"
#include "app/hytraceapp.h"
#include "core/platform.h"
#include "core/programinfo.h"

#include <QApplication>
#include <cstdio>

namespace {
void print(const QString &text, FILE *to)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fflush(to);
}
} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer before the window system is reached, so they work without a display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = ReadCommandLine(raw);
    if (early.action != CommandLine::Action::Run) Platform::UseStartingConsole();
    if (early.action == CommandLine::Action::Help) {
        print(CommandLineUsage(), stdout);
        return 0;
    }
    if (early.action == CommandLine::Action::Version) {
        print(VersionText(QStringLiteral("hytrace")), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Without the options Qt took for itself ("-style fusion").
    const CommandLine line = ReadCommandLine(QApplication::arguments().mid(1));
    if (line.action == CommandLine::Action::Error) {
        Platform::UseStartingConsole();
        print(line.error + u'\n' + CommandLineUsage(), stderr);
        return 2;
    }
    SetUpApplication(app);
    HytraceApp hytrace;
    hytrace.startUp(line.file);
    return app.exec();
}
