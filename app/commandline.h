// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of hytrace: a file to open, --help and --version.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine
{
    enum class Action {
        Run,     // start the program, with file opened when one is named
        Help,    // print the usage text and end (exit 0)
        Version, // print the version and licence and end (exit 0)
        Error,   // print error and the usage text on standard error and end (exit 2)
    };
    Action action = Action::Run;
    QString file;  // the first file named; empty for none
    QString error; // for Error: what is wrong
};

// The arguments after the program's name, as Qt leaves them once it took its own (-style, -platform,
// ...). --help (-h) and --version answer whatever else is there; "--" ends the options, so that a file
// named "-x" can be opened. Only the first file is opened: the window holds one test.
CommandLine ReadCommandLine(const QStringList &args);

// Whether the file is a stratum file by its name (".CLM", or ".CRL" of the sibling program, in any
// case): it opens in the stratum editor, any other file as a test.
bool IsStratumFileName(const QString &file);

// The usage text of --help; every option is in the manual page hytrace(1) too.
QString CommandLineUsage();
