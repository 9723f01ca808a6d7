#include "testsupport.h"

#include "cp932.h"

#include <QFile>

namespace TestSupport {

void SetRateRows(TestRecord &r, std::initializer_list<Row> rows)
{
    size_t i = 0;
    for (const Row &row : rows) {
        ++i;
        r.RateTime[i] = row.time;
        r.RateVolume[i] = row.value;
    }
    r.RateRowCount = static_cast<int>(i);
}

void SetReadings(TestRecord &r, std::initializer_list<Row> rows)
{
    size_t i = 0;
    for (const Row &row : rows) {
        ++i;
        r.RecTime[i] = row.time;
        r.RecLevel[i] = row.value;
    }
    r.RecRowCount = static_cast<int>(i);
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

QByteArray Cp932Bytes(const QString &text)
{
    const std::optional<QByteArray> bytes = Cp932::encode(text);
    if (!bytes) qFatal("not in code page 932: %s", qUtf8Printable(text));
    return *bytes;
}

} // namespace TestSupport
