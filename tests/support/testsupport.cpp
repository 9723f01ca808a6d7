// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testsupport.h"

#include "core/cp932.h"

#include <QFile>
#include <QProcess>

namespace TestSupport {

namespace {

// Fills a table's two columns from row 1 with the rows given; the number of rows.
template <size_t N>
int FillRows(std::array<float, N> &times, std::array<float, N> &values, std::initializer_list<Row> rows)
{
    size_t i = 0;
    for (const Row &row : rows) {
        ++i;
        times[i] = row.time;
        values[i] = row.value;
    }
    return static_cast<int>(i);
}

} // namespace

TestRecord HeadedTest(int16_t method, const Heading &heading)
{
    TestRecord r;
    ResetTestRecordAtStartUp(r, method);
    r.SurveyName = heading.survey;
    r.BoreholeNo = heading.borehole;
    r.DepthTop = heading.depthTop;
    r.DepthBottom = heading.depthBottom;
    r.InitialLevel = heading.initialLevel;
    r.StableLevel = heading.stableLevel;
    r.Notes = heading.notes;
    return r;
}

void SetRateRows(TestRecord &r, std::initializer_list<Row> rows)
{
    r.RateRowCount = FillRows(r.RateTime, r.RateVolume, rows);
}

void SetReadings(TestRecord &r, std::initializer_list<Row> rows)
{
    r.RecRowCount = FillRows(r.RecTime, r.RecLevel, rows);
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

ProgramRun RunProgram(const QString &program, const QStringList &args, int msecs)
{
    return RunProgram(program, args, QProcessEnvironment::systemEnvironment(), msecs);
}

ProgramRun RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
                      int msecs)
{
    ProgramRun r;
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    if (!p.waitForFinished(msecs)) {
        r.started = p.error() != QProcess::FailedToStart;
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        return r;
    }
    r.started = true;
    if (p.exitStatus() != QProcess::NormalExit) return r;
    r.finished = true;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ProgramRun PdfText(const QString &pdf, bool layout)
{
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    return RunProgram(QStringLiteral("pdftotext"), args);
}

QByteArray Cp932Bytes(const QString &text)
{
    const std::optional<QByteArray> bytes = Cp932::encode(text);
    if (!bytes) qFatal("not in code page 932: %s", qUtf8Printable(text));
    return *bytes;
}

} // namespace TestSupport
