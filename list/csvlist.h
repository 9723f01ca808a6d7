// SPDX-License-Identifier: GPL-3.0-or-later
// The result list for spreadsheets: one header row and one row a list line with plain values, in
// UTF-8 with a byte order mark and CR LF, fields quoted where they need it, so that a spreadsheet on a
// Japanese desktop reads the characters right and can compute with the numbers.
#pragma once

#include "list/liststate.h"

#include <QByteArray>
#include <QString>

struct AnalysisResult;
struct TestRecord;

// A field as it stands in the file: quoted, with its quotes doubled, when it holds a comma, a double
// quote or a line break.
QString CsvField(const QString &text);
// A text cell (borehole number, kind, stratum name, path): one that begins as a formula would, with
// "=", "+", "-", "@", a tab or a CR, is written quoted with a leading "'", so that a spreadsheet takes it
// as text and runs nothing ("=1+2" stays "=1+2"; Excel hides the "'", LibreOffice Calc shows it).
// Numbers are written with CsvField and stay numbers.
QString CsvTextField(const QString &text);

// k as a number from its list texts: mantissa "1.63" and exponent "-4" give "1.63E-04" (a mantissa
// rounded up to "10.00" is written "1.00" with the next exponent).
QString ConductivityNumberText(const QString &mantissa, const QString &exponent);

// The row of the loaded, analysed test: borehole, interval top and bottom, kind, rate (per metre when
// perMetre is set), k and the lower and upper bound of its 95 % interval, initial, stable and last
// recovery level, stratum text, file path. A value that cannot be computed (k of a test that cannot be
// analysed, a rate without pumping time, an interval of a window of two readings, the upper bound
// where the interval of Δs' reaches 0) is empty.
QString CsvListRow(const TestRecord &record, const AnalysisResult &analysis, bool perMetre,
                   const QString &stratum, const QString &path);

// The header row.
QString CsvListHeader(bool perMetre);

// The file's bytes: byte order mark, header and the rows of the last evaluation, CR LF after each.
QByteArray CsvResultListBytes(const ListState &list, bool perMetre);

// Writes the file, replacing it atomically; false with a Japanese reason when it cannot be written.
bool WriteCsvResultList(const QString &path, const ListState &list, bool perMetre, QString *error = nullptr);
