// SPDX-License-Identifier: GPL-3.0-or-later
// The number of a text, the display masks and the number form of the files.
#include "core/numbers.h"

#include <QRandomGenerator>
#include <QTest>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void numberOfText_data();
    void numberOfText();
    void beginsWithNumber();
    void parseNumber_data();
    void parseNumber();
    void parseNumberNearestDouble();
    void maskOfDouble_data();
    void maskOfDouble();
    void maskOfSingle_data();
    void maskOfSingle();
    void applyMask_data();
    void applyMask();
    void halfWidthNumberText_data();
    void halfWidthNumberText();
    void fileNumber_data();
    void fileNumber();
    void roundHalfEven();
};

void TestNumbers::numberOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("decimal") << "2.345" << 2.345;
    QTest::newRow("no leading zero") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("signed") << "-3.5" << -3.5;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("plus no leading zero") << "+.25" << 0.25;
    QTest::newRow("blanks inside") << " 1 2 . 5 " << 12.5;
    QTest::newRow("blank after sign") << "- 4" << -4.0;
    QTest::newRow("tail ignored") << "3.2m" << 3.2;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1E-05" << 1e-5;
    QTest::newRow("exponent lower case") << "2.5e3" << 2500.0;
    QTest::newRow("exponent plus") << "2e+2" << 200.0;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("exponent sign without digits") << "3e-" << 3.0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("letters before digits") << "GL-3" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("full-width digits") << "１２" << 0.0;
    QTest::newRow("too large for a double") << "1e999" << 0.0;
    QTest::newRow("too small for a double") << "1e-999" << 0.0;
    QTest::newRow("exponent of many digits") << "1e99999999999999999999999999" << 0.0;
    QTest::newRow("negative exponent of many digits") << "1e-99999999999999999999999999" << 0.0;
    QTest::newRow("zero with a huge exponent") << "0e99999999999999999999999999" << 0.0;
    QTest::newRow("long mantissa") << QString(400, u'1') + "e-395" << 11111.111111111111;
}

void TestNumbers::numberOfText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumberOfText(text), value);
}

void TestNumbers::beginsWithNumber()
{
    QVERIFY(BeginsWithNumber(u" -.5x"));
    QVERIFY(BeginsWithNumber(u"0"));
    QVERIFY(BeginsWithNumber(u"1e999"));
    QVERIFY(!BeginsWithNumber(u""));
    QVERIFY(!BeginsWithNumber(u"-"));
    QVERIFY(!BeginsWithNumber(u"x1"));
}

void TestNumbers::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "4" << true << 4.0;
    QTest::newRow("blanks around") << "  -0.5 " << true << -0.5;
    QTest::newRow("no leading zero") << ".5" << true << 0.5;
    QTest::newRow("exponent") << "1E-05" << true << 1e-5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("tail") << "3.2m" << false << 0.0;
    QTest::newRow("dangling exponent") << "3e" << false << 0.0;
    QTest::newRow("word") << "re" << false << 0.0;
    QTest::newRow("too large") << "1e400" << false << 0.0;
    QTest::newRow("huge exponent") << "1e99999999999999999999" << false << 0.0;
    QTest::newRow("too small reads 0") << "1e-400" << true << 0.0;
    QTest::newRow("plus sign") << "+2.25" << true << 2.25;
    QTest::newRow("minus and point") << "-.5" << true << -0.5;
    QTest::newRow("point last") << "5." << true << 5.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("two signs") << "--5" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("full-width digit") << "１" << false << 0.0;
    QTest::newRow("forty digits") << "1234567890123456789012345678901234567890" << true
                                  << 1.2345678901234568e39;
}

void TestNumbers::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = ParseNumber(text);
    QCOMPARE(v.has_value(), ok);
    if (ok) QCOMPARE(*v, value);
}

void TestNumbers::parseNumberNearestDouble()
{
    // Every plain decimal of up to 17 digits reads as the double nearest to it, to the last bit: the
    // value from_chars gives, its sign on zero included.
    QRandomGenerator random(15);
    for (int n = 0; n < 200000; ++n) {
        std::string s = random.bounded(3) == 0 ? "-" : "";
        const int digits = 1 + random.bounded(17);
        const int point = random.bounded(digits + 1);
        for (int i = 0; i < digits; ++i) {
            if (i == point) s += '.';
            s += char('0' + random.bounded(random.bounded(4) == 0 ? 1 : 10));
        }
        double expected = 0;
        QVERIFY(std::from_chars(s.data(), s.data() + s.size(), expected).ec == std::errc());
        const auto v = ParseNumber(QString::fromStdString(s));
        QVERIFY2(v && std::memcmp(&*v, &expected, sizeof expected) == 0, s.c_str());
    }
}

void TestNumbers::maskOfDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    const int whole = int(Mask::Whole), two = int(Mask::TwoDigit), d1 = int(Mask::D1), d2 = int(Mask::D2),
              d3 = int(Mask::D3);
    QTest::newRow("0.125 -> 0.13") << 0.125 << d2 << "0.13";
    QTest::newRow("2.345 -> 2.35") << 2.345 << d2 << "2.35";
    QTest::newRow("34.25/10 -> 3.43") << 34.25 / 10 << d2 << "3.43";
    QTest::newRow("1.005 -> 1.01") << 1.005 << d2 << "1.01";
    QTest::newRow("-0.125 -> -0.13") << -0.125 << d2 << "-0.13";
    QTest::newRow("0.5 whole") << 0.5 << whole << "1";
    QTest::newRow("1.5 whole") << 1.5 << whole << "2";
    QTest::newRow("2.5 whole") << 2.5 << whole << "3";
    QTest::newRow("-2.5 whole") << -2.5 << whole << "-3";
    QTest::newRow("-0.4 whole is not -0") << -0.4 << whole << "0";
    QTest::newRow("-0.0 whole") << -0.0 << whole << "0";
    QTest::newRow("-0.004 0.00") << -0.004 << d2 << "0.00";
    QTest::newRow("-0.005 0.00") << -0.005 << d2 << "-0.01";
    QTest::newRow("-3 whole") << -3.0 << whole << "-3";
    QTest::newRow("9.996 -> 10.00") << 9.996 << d2 << "10.00";
    QTest::newRow("9.995 -> 10.00") << 9.995 << d2 << "10.00";
    QTest::newRow("9.994 -> 9.99") << 9.994 << d2 << "9.99";
    QTest::newRow("0.05 0.0") << 0.05 << d1 << "0.1";
    QTest::newRow("0.04 0.0") << 0.04 << d1 << "0.0";
    QTest::newRow("0 0.000") << 0.0 << d3 << "0.000";
    QTest::newRow("2.0005 0.000") << 2.0005 << d3 << "2.001";
    QTest::newRow("0.0004 0.000") << 0.0004 << d3 << "0.000";
    QTest::newRow("0.00049 0.0") << 0.00049 << d1 << "0.0";
    QTest::newRow("5 00") << 5.0 << two << "05";
    QTest::newRow("-5 00") << -5.0 << two << "-05";
    QTest::newRow("123 00") << 123.0 << two << "123";
    QTest::newRow("9.5 00") << 9.5 << two << "10";
    QTest::newRow("0.4 00") << 0.4 << two << "00";
    QTest::newRow("large") << 123456789.5 << whole << "123456790";
    QTest::newRow("1e20 0.0") << 1e20 << d1 << "100000000000000000000.0";
    QTest::newRow("tiny") << 1e-300 << d3 << "0.000";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << d2 << "";
    QTest::newRow("nan") << std::nan("") << d2 << "";
}

void TestNumbers::maskOfDouble()
{
    QFETCH(double, value);
    QFETCH(int, mask);
    QFETCH(QString, text);
    QCOMPARE(FormatMask(value, Mask(mask)), text);
}

void TestNumbers::maskOfSingle_data()
{
    // A single-precision value rounds its own shortest digits, not the binary value's expansion.
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.345f") << 2.345f << int(Mask::D2) << "2.35"; // 2.3449999... in binary
    QTest::newRow("0.125f") << 0.125f << int(Mask::D2) << "0.13";
    QTest::newRow("34.25f/10") << 34.25f / 10.0f << int(Mask::D2) << "3.43";
    QTest::newRow("1.0005f") << 1.0005f << int(Mask::D3) << "1.001";
    QTest::newRow("4.55f") << 4.55f << int(Mask::D1) << "4.6";
    QTest::newRow("-4.55f") << -4.55f << int(Mask::D1) << "-4.6";
    QTest::newRow("0.1f 0.000") << 0.1f << int(Mask::D3) << "0.100";
}

void TestNumbers::maskOfSingle()
{
    QFETCH(float, value);
    QFETCH(int, mask);
    QFETCH(QString, text);
    QCOMPARE(FormatMask(value, Mask(mask)), text);
}

void TestNumbers::applyMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("result");
    QTest::newRow("typed 2.345") << "2.345" << int(Mask::D2) << "2.35";
    QTest::newRow("blanks") << " 1 .5" << int(Mask::D2) << "1.50";
    QTest::newRow("tail dropped") << "3.2m" << int(Mask::D1) << "3.2";
    QTest::newRow("empty unchanged") << "" << int(Mask::D2) << "";
    QTest::newRow("word unchanged") << "abc" << int(Mask::D2) << "abc";
    QTest::newRow("too large unchanged") << "1e999" << int(Mask::D2) << "1e999";
    QTest::newRow("zero") << "0" << int(Mask::D3) << "0.000";
    QTest::newRow("minus zero") << "-0" << int(Mask::Whole) << "0";
    QTest::newRow("fit points") << "4" << int(Mask::Whole) << "4";
}

void TestNumbers::applyMask()
{
    QFETCH(QString, text);
    QFETCH(int, mask);
    QFETCH(QString, result);
    QCOMPARE(ApplyMask(text, Mask(mask)), result);
}

void TestNumbers::halfWidthNumberText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::newRow("digits and point") << "１２．５"
                                      << "12.5";
    QTest::newRow("every digit") << "０１２３４５６７８９"
                                 << "0123456789";
    QTest::newRow("signs") << "－３＋"
                           << "-3+";
    QTest::newRow("mixed widths") << "1２.５0"
                                  << "12.50";
    QTest::newRow("others kept") << "ｍ　Ｅ、１"
                                 << "ｍ　Ｅ、1";
    QTest::newRow("ASCII kept") << "-1.5e3 x"
                                << "-1.5e3 x";
}

void TestNumbers::halfWidthNumberText()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QCOMPARE(HalfWidthNumberText(typed), read);
}

void TestNumbers::fileNumber_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("minus zero") << -0.0f << "0";
    QTest::newRow("whole") << 4.0f << "4";
    QTest::newRow("999") << 999.0f << "999";
    QTest::newRow("half") << 0.5f << "0.5";
    QTest::newRow("negative") << -2.25f << "-2.25";
    QTest::newRow("level") << 4.8f << "4.8";
    QTest::newRow("tenth") << 0.1f << "0.1";
    QTest::newRow("seven digits") << 1.234567f << "1.234567";
    QTest::newRow("more than seven digits") << 1.2345678f << "1.234568";
    QTest::newRow("third") << 1.0f / 3.0f << "0.3333333";
    QTest::newRow("0.0001") << 0.0001f << "0.0001";
    QTest::newRow("1E-05") << 0.00001f << "1E-05";
    QTest::newRow("negative small") << -0.0000125f << "-1.25E-05";
    QTest::newRow("9999999") << 9999999.0f << "9999999";
    QTest::newRow("1E+07") << 10000000.0f << "1E+07";
    QTest::newRow("2^24") << 16777216.0f << "1.677722E+07";
    QTest::newRow("round up across a power") << 99999999.0f << "1E+08";
    QTest::newRow("largest single") << std::numeric_limits<float>::max() << "3.402823E+38";
    QTest::newRow("smallest single") << std::numeric_limits<float>::denorm_min() << "1E-45";
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << "";
}

void TestNumbers::fileNumber()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FormatFileNumber(value), text);
    if (!text.isEmpty() && std::fabs(value) < 1e38f) {
        // What is written reads back, within the seven digits.
        const auto back = ParseNumber(text);
        QVERIFY(back);
        QVERIFY(std::fabs(*back - double(value)) <= 5e-7 * std::fabs(double(value)) + 1e-45);
    }
}

void TestNumbers::roundHalfEven()
{
    QCOMPARE(RoundHalfEven(2.5), 2.0);
    QCOMPARE(RoundHalfEven(3.5), 4.0);
    QCOMPARE(RoundHalfEven(-2.5), -2.0);
    QCOMPARE(RoundHalfEven(2.4), 2.0);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
