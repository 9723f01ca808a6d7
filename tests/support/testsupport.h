// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers the tests share to make their fixtures.
#pragma once

#include "core/testrecord.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace TestSupport {

// One row of a table: a rate row (time, volume) or a reading (time, level).
struct Row
{
    float time;
    float value;
};

// The upper part of a test: survey, borehole, depths, levels and notes. A member left out keeps the
// value the program starts with.
struct Heading
{
    QString survey = {};
    QString borehole = {};
    float depthTop = 0;
    float depthBottom = 0;
    float initialLevel = 0;
    float stableLevel = 0;
    QString notes = DefaultNotes;
};

// A record as the program starts with it for the method given, with the heading.
TestRecord HeadedTest(int16_t method, const Heading &heading);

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

// How a program run by a test ended.
struct ProgramRun
{
    bool started = false;  // false: the program is not there or cannot be run
    bool finished = false; // it ended by itself in time, without crashing
    int exitCode = -1;     // its exit code once finished, else -1
    QByteArray out;        // what it wrote on its standard output once finished
    QByteArray err;        // what it wrote on its standard error once finished
};

// Runs the program with the arguments and waits at most msecs for its end; one still running then is
// killed.
ProgramRun RunProgram(const QString &program, const QStringList &args, int msecs = 60000);
// The same in the environment given.
ProgramRun RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
                      int msecs = 60000);
// pdftotext on the PDF file (-layout when asked), the text in out; not started when pdftotext is not
// installed.
ProgramRun PdfText(const QString &pdf, bool layout = false);

// The child control of that type and object name; a window without it ends the test run, naming the
// control, since every later step would act on nothing.
template <class T> T *Control(const QObject *in, const QString &name)
{
    T *c = in->findChild<T *>(name);
    if (!c) qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return c;
}

} // namespace TestSupport
