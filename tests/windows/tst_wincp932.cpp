// SPDX-License-Identifier: GPL-3.0-or-later
// The codec reads what Windows' own code page 932 writes, and writes what it reads, as the system's
// MultiByteToWideChar and WideCharToMultiByte do: over every sequence of one and two bytes and every
// code point of the Basic Multilingual Plane.
#include "core/cp932.h"

#include <QTest>
#include <algorithm>

#include <windows.h>

namespace {

// Windows' reading of the bytes, or nullopt where it finds them invalid.
std::optional<QString> windowsDecode(const QByteArray &bytes)
{
    wchar_t out[8];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(),
                                      static_cast<int>(bytes.size()), out, 8);
    if (n <= 0) return std::nullopt;
    return QString::fromWCharArray(out, n);
}

// Windows' writing of one code point, or nullopt where it has no form (no best fit, no default character).
std::optional<QByteArray> windowsEncode(char16_t unit)
{
    const wchar_t in = static_cast<wchar_t>(unit);
    char out[8];
    BOOL defaulted = FALSE;
    const int n =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out, nullptr, &defaulted);
    if (n <= 0 || defaulted) return std::nullopt;
    return QByteArray(out, n);
}

QString hex(int v)
{
    return QString::number(v, 16).toUpper();
}

} // namespace

class TestWinCp932 : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatWindowsWrites()
    {
        QStringList onlyWindows, onlyOurs, different;
        for (int a = 0; a < 0x100; ++a)
            for (int b = -1; b < 0x100; ++b) {
                QByteArray bytes(1, char(a));
                if (b >= 0) bytes += char(b);
                const auto windows = windowsDecode(bytes);
                const auto ours = Cp932::decode(bytes);
                if (windows.has_value() != ours.has_value())
                    (windows ? onlyWindows : onlyOurs) << QString::fromLatin1(bytes.toHex());
                else if (windows && *windows != *ours)
                    different << QString::fromLatin1(bytes.toHex());
            }
        // Windows reads five more single bytes (0x80 as U+0080, 0xA0 and 0xFD-0xFF as private-use
        // characters), which no text of code page 932 holds and which glibc, and so the program on
        // Linux, has never read: a file with them stays unreadable, the same on both systems.
        static const QList<QChar> windowsOnly{QChar(0x80), QChar(0xF8F0), QChar(0xF8F1), QChar(0xF8F2),
                                              QChar(0xF8F3)};
        QStringList unexplained;
        for (const QString &bytes : onlyWindows) {
            const QString read = *windowsDecode(QByteArray::fromHex(bytes.toLatin1()));
            if (std::none_of(read.begin(), read.end(), [](QChar c) { return windowsOnly.contains(c); }))
                unexplained << bytes;
        }
        QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.mid(0, 40).join(u' ')));
        QVERIFY2(different.isEmpty(), qPrintable(different.mid(0, 40).join(u' ')));
        QVERIFY2(onlyOurs.isEmpty(), qPrintable(onlyOurs.mid(0, 40).join(u' ')));
    }

    void writesWhatWindowsReads()
    {
        QStringList onlyWindows, onlyOurs, different;
        for (int u = 0; u < 0x10000; ++u) {
            const auto windows = windowsEncode(static_cast<char16_t>(u));
            const auto ours = Cp932::encode(QString(QChar(static_cast<char16_t>(u))));
            if (windows.has_value() != ours.has_value())
                (windows ? onlyWindows : onlyOurs) << hex(u);
            else if (windows && *windows != *ours)
                different << hex(u);
        }
        // The same five the other way round; and glibc's one-way forms, which the program has always
        // written and which read back as Windows' own characters (U+301C WAVE DASH as 0x8160, read as
        // U+FF5E), where Windows refuses to write without a best fit.
        QCOMPARE(onlyWindows,
                 (QStringList{QStringLiteral("80"), QStringLiteral("F8F0"), QStringLiteral("F8F1"),
                              QStringLiteral("F8F2"), QStringLiteral("F8F3")}));
        QCOMPARE(onlyOurs,
                 (QStringList{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A5"),
                              QStringLiteral("AC"), QStringLiteral("2014"), QStringLiteral("2016"),
                              QStringLiteral("203E"), QStringLiteral("2212"), QStringLiteral("301C")}));
        QVERIFY2(different.isEmpty(), qPrintable(different.mid(0, 40).join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestWinCp932)
#include "tst_wincp932.moc"
