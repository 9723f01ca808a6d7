// SPDX-License-Identifier: GPL-3.0-or-later
// The analyze command's JSON writer spells strings and numbers as QJsonDocument does.
#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

namespace {
QByteArray qtValue(const QJsonValue &v)
{
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}
} // namespace

class TestJsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void strings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("examples/BH1-01.HYT");
        QTest::newRow("japanese") << QStringLiteral("○○川護岸改修工事に伴う地質調査");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c/d");
        QTest::newRow("control characters") << QStringLiteral("a\tb\r\nc\x01\x1f\b\f");
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("x");
        QTest::newRow("pair") << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("delete and latin-1") << QStringLiteral("\x7f\u00e9");
    }
    void strings()
    {
        QFETCH(QString, text);
        QCOMPARE(JsonObjectWriter::string(text), qtValue(text));
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        const double tiny = std::numeric_limits<double>::denorm_min();
        for (double v : {0.0,
                         -0.0,
                         1.0,
                         -4.0,
                         4.5,
                         0.1,
                         1e-7,
                         9.5796684e-05,
                         0.000133132955,
                         2.01999998,
                         1e15,
                         1e16,
                         123456789012.0,
                         9007199254740992.0,
                         9007199254740994.0,
                         1e20,
                         -1e21,
                         3.4028234663852886e38,
                         1.17549435e-38,
                         tiny,
                         double(0.1f),
                         double(231.421066f),
                         -50.0})
            QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
    }
    void numbers()
    {
        QFETCH(double, value);
        QCOMPARE(JsonObjectWriter::number(value), qtValue(value));
    }

    // Rounded to nine significant digits, then written as Qt writes that double: decimal or exponent
    // form, whichever is shorter, whole numbers up to 2^53 in full.
    void roundedNumbers()
    {
        std::mt19937_64 random(16);
        std::uniform_real_distribution<double> mantissa(1, 10);
        std::uniform_int_distribution<int> exponent(-40, 40), digits(1, 9);
        QList<double> values{0.0,
                             -0.0,
                             1.0,
                             1e15,
                             9.00719925e15,
                             9.00719926e15,
                             1e16,
                             123456789,
                             1e-5,
                             1e-4,
                             0.00023844,
                             237111.8125,
                             976099.9375,
                             -1234567.125,
                             3.4028234663852886e38,
                             1.17549435e-38,
                             double(0.1f),
                             -231.421066};
        for (int i = 0; i < 60000; ++i) {
            double v = mantissa(random) * std::pow(10.0, exponent(random));
            const double scale = std::pow(10.0, digits(random) - 1 - std::floor(std::log10(v)));
            if (i % 2) v = std::round(v * scale) / scale; // fewer digits
            if (i % 3 == 0) v = -v;
            if (i % 5 == 0) v = double(float(v));
            values << v;
        }
        // Next to exact halves: the doubles either side of them.
        for (double half : {237111.8125, 976099.9375, -1234567.125, 1.0000000005, 0.30517578125e-4})
            values << std::nextafter(half, 0.0) << std::nextafter(half, 1e300)
                   << std::nextafter(half, -1e300);
        for (double v : values) {
            const double nine = QString::number(v, 'g', 9).toDouble();
            QCOMPARE(JsonObjectWriter::rounded(v), qtValue(nine));
        }
        QCOMPARE(JsonObjectWriter::rounded(std::nan("")), QByteArray("null"));
    }

    void objectsInKeyOrder()
    {
        JsonObjectWriter w;
        w.add("read", true);
        w.add("file", QStringLiteral("x"));
        w.addNumber("r2", 0.5);
        w.add("rate_rows", 3);
        w.addNull("chosen_window");
        w.addNumber("delta_s", std::nan(""));
        w.addNumber("10", 1e-4);
        w.addRounded("3", 2e-4);
        w.addJson("points", QByteArray("[1,{}]"));
        const QJsonObject qt{{"read", true},
                             {"file", "x"},
                             {"r2", 0.5},
                             {"rate_rows", 3},
                             {"chosen_window", QJsonValue::Null},
                             {"delta_s", QJsonValue::Null},
                             {"10", 1e-4},
                             {"3", 2e-4},
                             {"points", QJsonArray{1, QJsonObject{}}}};
        QCOMPARE(w.take(), QJsonDocument(qt).toJson(QJsonDocument::Compact));
        QCOMPARE(w.take(), QByteArray("{}"));
    }
};

QTEST_APPLESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
