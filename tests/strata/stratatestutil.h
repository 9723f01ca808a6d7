// Small file and table helpers of the stratum tests.
#pragma once

#include "cp932.h"
#include "stratumfile.h"

#include <QFile>
#include <QTest>

inline QByteArray sjis(const QString &text) { return Cp932::encode(text).value(); }

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Every slot filled with a recognisable row "層1" at 1 m .. "層21" at 21 m, the spare included.
inline StratumTable filledTable()
{
    StratumTable t;
    for (size_t i = 0; i < StratumSlots; ++i) {
        t.StratumDepth[i] = static_cast<float>(i + 1);
        t.StratumName[i] = QStringLiteral("層%1").arg(i + 1);
    }
    return t;
}
