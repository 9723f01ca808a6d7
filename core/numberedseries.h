// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered series of test files ("BH1-00.HYT" … "BH1-99.HYT"): the names of their files and the one
// walk over them that the result list, the depth profiles and the continuous print share.
#pragma once

#include "core/session.h"
#include "core/testrecord.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// A chosen file of a numbered series ("…/BH1-07.HYT") split into its folder (up to and with the last
// "/"; empty when the path has none) and its stem (the name less its two digits and ".HYT"). False,
// with neither changed, for a name shorter than six characters.
bool SplitNumberedTestFile(const QString &path, QString *folder, QString *stem);
// The other way round: the name of number n of a series, the stem, n as two digits ("07"; three from
// 100) and ".HYT".
QString NumberedTestFileName(const QString &stem, int n);
// A series folder as the names are joined to it: "/" appended when it is not empty and has none.
QString NumberedTestFolder(const QString &folder);
// The paths of the files first..last of a series (none when first > last), joined to its folder as
// NumberedTestFolder gives it.
QStringList NumberedSeriesPaths(const QString &folder, const QString &stem, int first, int last);

// The status line of the windows that walk numbered series, between two files and when idle.
inline const QString SeriesIdleStatus = QStringLiteral(" 印刷待機中");

// What a walk over a series works on and whom it tells.
struct SeriesWalk
{
    TestRecord &record;      // each file that reads becomes the record, read as at start-up
    DocumentState &document; // CurrentFilePath: every path tried
    int16_t startMethod = 0; // the method the program started with
    QString busyText{};      // the status while a file is worked on, after its name (" の計算中")
    std::function<void(const QString &)> status{};
    std::function<void(const QString &folder)> folderChanged{}; // the folder gained its trailing "/"
    std::function<void()> beforeRead{};                         // before each file is tried
    std::function<void(bool read)> file{};                      // after each file: whether it read
};

// Numbers first..last of the series in order: the folder gains its trailing "/" at the first number
// (an empty range leaves it as it is); for each number, its path becomes the document's current file,
// the status says its name and the busy text, the file is read when it is there (a file that is missing
// or does not read leaves the record as it was), walk.file learns whether it read, and the status
// says the series is idle again.
void WalkNumberedSeries(QString &folder, const QString &stem, int first, int last, const SeriesWalk &walk);
