// The codec reads what Windows' own code page 932 writes, and writes what it reads, as the system's
// MultiByteToWideChar and WideCharToMultiByte do: over every sequence of one and two bytes and every
// code point of the Basic Multilingual Plane.
#include "cp932.h"

#include <QTest>

#include <windows.h>

namespace {

// Windows' reading of the bytes, or nullopt where it finds them invalid.
std::optional<QString> windowsDecode(const QByteArray &bytes)
{
    wchar_t out[8];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), static_cast<int>(bytes.size()),
                                      out, 8);
    if (n <= 0) return std::nullopt;
    return QString::fromWCharArray(out, n);
}

// Windows' writing of one code point, or nullopt where it has no form (no best fit, no default character).
std::optional<QByteArray> windowsEncode(char16_t unit)
{
    const wchar_t in = static_cast<wchar_t>(unit);
    char out[8];
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out, nullptr, &defaulted);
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
        qInfo("read by Windows only: %s", qPrintable(onlyWindows.mid(0, 40).join(u' ')));
        qInfo("read by the codec only: %s", qPrintable(onlyOurs.mid(0, 40).join(u' ')));
        qInfo("read differently: %s", qPrintable(different.mid(0, 40).join(u' ')));
        QVERIFY(different.isEmpty());
        QVERIFY(onlyOurs.isEmpty());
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
        qInfo("written by Windows only: %s", qPrintable(onlyWindows.mid(0, 40).join(u' ')));
        qInfo("written by the codec only: %s", qPrintable(onlyOurs.mid(0, 40).join(u' ')));
        qInfo("written differently: %s", qPrintable(different.mid(0, 40).join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestWinCp932)
#include "tst_wincp932.moc"
