// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli list and comment: the result list and the comment text of a selection file, the same
// bytes the result list window writes for the same selection and options.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct BoreholeProfile;
struct ListState;

// Draws the printed list's pages into a PDF (cli/listpagescommand.h), the rates per metre of interval
// when perMetre is set; false with the reason in error. pages: the pages written.
using ListPagesWriter = bool (*)(const QString &path, const ListState &list, bool perMetre,
                                 const QString &ownerLine, int *pages, QString *error);

// writePages draws the pages for an output named ".pdf"; without it the command refuses such an output
// (exit code 2): the program that draws pages passes it, the one that reads and writes files alone not.
int RunList(const QStringList &args, ListPagesWriter writePages = nullptr);
// Whether the command line (argv[1] the command) draws pages: sheet, print, profile and a list whose
// output is named ".pdf". Those commands need a GUI application and run in the page program.
bool CommandDrawsPages(int argc, char **argv);
int RunComment(const QStringList &args);

// Draws the depth profile pages into a PDF, or the one page into a PNG (cli/listpagescommand.h); false
// with the reason in error.
using ProfilePagesWriter = bool (*)(const QString &path, const std::vector<BoreholeProfile> &profiles,
                                    const QString &ownerLine, QString *error);
// hytrace-cli profile: k against depth, a page a borehole, of a selection file's tests.
int RunProfile(const QStringList &args, ProfilePagesWriter writePages);
