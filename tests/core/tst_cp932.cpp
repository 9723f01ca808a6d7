// SPDX-License-Identifier: GPL-3.0-or-later
// The codec reads and writes code page 932 as glibc's iconv "CP932" does, the failures included: every
// sequence of one and two bytes, every code point of the Basic Multilingual Plane, and texts of them.
#include "core/cp932.h"

#include <QRandomGenerator>
#include <QTest>
#include <iconv.h>

namespace {
// glibc's iconv over the whole text in one call: the reference.
std::optional<QString> iconvWhole(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) qFatal("no CP932 in iconv");
    QByteArray out(bytes.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(bytes.constData());
    char *dst = out.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r != 0) return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(out.constData()), (dst - out.data()) / 2);
}

// glibc's iconv writing the whole text in one call.
std::optional<QByteArray> iconvEncode(const QString &text)
{
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) qFatal("no CP932 in iconv");
    QByteArray out(text.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
    char *dst = out.data();
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r != 0) return std::nullopt;
    out.truncate(dst - out.data());
    return out;
}

QString shown(const std::optional<QString> &text)
{
    return text ? u'"' + *text + u'"' : QStringLiteral("(invalid)");
}

QByteArray shown(const std::optional<QByteArray> &bytes)
{
    return bytes ? bytes->toHex(' ') : QByteArray("(unwritable)");
}
} // namespace

class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void decodesAsIconvDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray ascii;
        for (int b = 0; b < 0x80; ++b)
            ascii += char(b);
        QTest::newRow("every ASCII byte") << ascii;
        QTest::newRow("empty") << QByteArray();
        // 表 and ソ end in 0x5C, 能 in 0x5C too; ｱ is one byte; 髙 is an NEC selected IBM extension.
        QTest::newRow("second bytes in the ASCII range")
            << QByteArray("\"\x95\x5C\x83\x5C\x94\x5C\",1.5,\xB1\r\nA\x83\x41\x83\x7E,\xFB\xFC\r\n");
        QTest::newRow("a survey name line") << QByteArray("\x92\xB2\x8D\xB8\x96\xBC,BH-1,12.50,-3.2\r\n");
        QTest::newRow("user-defined area") << QByteArray("a\xF0\x40,\xF9\xFC.");
        QTest::newRow("lead byte before a line end") << QByteArray("abc\x81\r\n");
        QTest::newRow("lead byte at the end") << QByteArray("abc,\x95");
        QTest::newRow("lead byte before 0x7F") << QByteArray("\x81\x7F,1");
        QTest::newRow("single 0x80") << QByteArray("1\x80,2");
        QTest::newRow("single 0xA0") << QByteArray("1\xA0,2");
        QTest::newRow("single 0xFD") << QByteArray("1\xFD,2");
        QTest::newRow("single 0xFF") << QByteArray("1\xFF");
        QTest::newRow("0x80 before a character") << QByteArray("\x80\x81\x40,");
    }

    void decodesAsIconvDoes()
    {
        QFETCH(QByteArray, bytes);
        const std::optional<QString> expected = iconvWhole(bytes);
        const std::optional<QString> decoded = Cp932::decode(bytes);
        QCOMPARE(shown(decoded), shown(expected));
    }

    // Every sequence of one byte, and of two, read alone and between ASCII: a table that knew one
    // character wrongly, or took a byte for a character that is none, fails here.
    void decodesEverySequenceAsIconvDoes()
    {
        int characters = 0;
        for (int a = 0; a < 0x100; ++a) {
            const QByteArray one(1, char(a));
            QCOMPARE(shown(Cp932::decode(one)), shown(iconvWhole(one)));
            for (int b = 0; b < 0x100; ++b) {
                const QByteArray two = one + char(b);
                const std::optional<QString> expected = iconvWhole(two);
                characters += expected && expected->size() == 1;
                if (shown(Cp932::decode(two)) != shown(expected) ||
                    shown(Cp932::decode("a" + two + "\r\n")) != shown(iconvWhole("a" + two + "\r\n")))
                    QFAIL(qPrintable(QStringLiteral("%1: %2, iconv %3")
                                         .arg(QString::fromLatin1(two.toHex()), shown(Cp932::decode(two)),
                                              shown(expected))));
            }
        }
        QCOMPARE(characters, 9604); // every two-byte character of code page 932 as glibc reads it
    }

    // Every code point of the Basic Multilingual Plane, surrogates included, written alone and in a text.
    void encodesEveryCodePointAsIconvDoes()
    {
        int written = 0;
        for (int u = 0; u < 0x10000; ++u) {
            const QString one(QChar(static_cast<char16_t>(u)));
            const std::optional<QByteArray> expected = iconvEncode(one);
            written += expected.has_value();
            QCOMPARE(Cp932::canEncode(one), expected.has_value());
            const QString text = QStringLiteral("k=") + one + QStringLiteral("\r\n");
            if (shown(Cp932::encode(one)) != shown(expected) ||
                shown(Cp932::encode(text)) != shown(iconvEncode(text)))
                QFAIL(qPrintable(QStringLiteral("U+%1: %2, iconv %3")
                                     .arg(u, 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(shown(Cp932::encode(one))),
                                          QString::fromLatin1(shown(expected)))));
        }
        QCOMPARE(written, 9406);
    }

    // The characters glibc writes that read back as another: the forms Linux has always written.
    void writesOneWayMappings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("wave dash") << QStringLiteral("\u301C") << QByteArray("\x81\x60")
                                   << QStringLiteral("\uFF5E");
        QTest::newRow("minus sign") << QStringLiteral("\u2212") << QByteArray("\x81\x7C")
                                    << QStringLiteral("\uFF0D");
        QTest::newRow("em dash") << QStringLiteral("\u2014") << QByteArray("\x81\x5C")
                                 << QStringLiteral("\u2015");
        QTest::newRow("yen sign") << QStringLiteral("\u00A5") << QByteArray("\x5C") << QStringLiteral("\\");
        QTest::newRow("overline") << QStringLiteral("\u203E") << QByteArray("\x7E") << QStringLiteral("~");
        // Duplicates of the IBM extensions: written in the IBM rows, as glibc writes them.
        QTest::newRow("small roman one")
            << QStringLiteral("\u2170") << QByteArray("\xFA\x40") << QStringLiteral("\u2170");
        QTest::newRow("NEC selected kanji")
            << QStringLiteral("\u9AD9") << QByteArray("\xFB\xFC") << QStringLiteral("\u9AD9");
    }

    void writesOneWayMappings()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(Cp932::encode(text).value_or("(unwritable)"), bytes);
        QCOMPARE(Cp932::decode(bytes).value_or(QStringLiteral("(invalid)")), readBack);
    }

    void failsOnCharactersBeyondTheTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji (a surrogate pair)") << QString::fromUcs4(U"a\U0001F600");
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("euro sign") << QStringLiteral("\u20AC");
        QTest::newRow("umlaut") << QStringLiteral("M\u00FCller");
    }

    void failsOnCharactersBeyondTheTable()
    {
        QFETCH(QString, text);
        QVERIFY(!Cp932::encode(text));
        QVERIFY(!Cp932::canEncode(text));
    }

    void decodesRandomTextsAsIconvDoes()
    {
        // Short texts of the bytes where the pieces could go wrong: line ends and commas, the bytes
        // around 0x40, 0x7F and 0x80, lead bytes, single-byte katakana, bytes no character starts with.
        static const unsigned char alphabet[] = {0x00, 0x0A, 0x0D, 0x2C, 0x30, 0x3F, 0x40, 0x41, 0x5C, 0x7E,
                                                 0x7F, 0x80, 0x81, 0x82, 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEA,
                                                 0xED, 0xEE, 0xF0, 0xF9, 0xFA, 0xFC, 0xFD, 0xFF};
        QRandomGenerator random(932);
        int valid = 0;
        for (int n = 0; n < 20000; ++n) {
            QByteArray bytes;
            const int length = random.bounded(13);
            for (int i = 0; i < length; ++i)
                bytes += char(alphabet[random.bounded(int(sizeof alphabet))]);
            const std::optional<QString> expected = iconvWhole(bytes);
            valid += expected.has_value();
            QVERIFY2(shown(Cp932::decode(bytes)) == shown(expected), bytes.toHex(' ').constData());
        }
        QVERIFY(valid > 1000); // both kinds of outcome are well represented
        QVERIFY(valid < 19000);
    }
};

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
