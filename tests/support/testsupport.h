// Helpers the tests share to make their fixtures.
#pragma once

#include "testrecord.h"

#include <QByteArray>
#include <QObject>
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
// The text in code page 932, line ends as they are; text outside the code page ends the test run.
QByteArray Cp932Bytes(const QString &text);

// The child control of that type and object name; a window without it ends the test run, naming the
// control, since every later step would act on nothing.
template <class T> T *Control(const QObject *in, const QString &name)
{
    T *c = in->findChild<T *>(name);
    if (!c) qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return c;
}

} // namespace TestSupport
