// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace: the simple permeability test (recovery method) evaluation program.
#include "app/commandline.h"
#include "app/hytraceapp.h"
#include "core/filenames.h"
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
    const CommandLine early = ReadCommandLine(CommandArguments(argc, argv));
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
    // Without the options Qt took for itself ("-style fusion"), which it removes from argv; a file named
    // in code page 932 bytes is read as such, as hytrace-cli reads it.
    const CommandLine line = ReadCommandLine(CommandArguments(argc, argv));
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
