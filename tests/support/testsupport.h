// Helpers the tests share to make their fixtures.
#pragma once

#include "testrecord.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace TestSupport {

// One row of a table: a rate row (time, volume) or a reading (time, level).
struct Row
{
    float time;
    float value;
};

// Fills the rate rows from row 1 with the rows given and sets RateRowCount to their number.
void SetRateRows(TestRecord &r, std::initializer_list<Row> rows);
// Fills the readings from row 1 with the rows given and sets RecRowCount to their number.
void SetReadings(TestRecord &r, std::initializer_list<Row> rows);

// The whole file; empty when it cannot be read.
QByteArray FileBytes(const QString &path);
// Writes the bytes as they are, replacing the file; false when that fails.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);

} // namespace TestSupport
