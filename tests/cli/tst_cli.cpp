// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli run as a process: analyze prints one JSON object a file, convert writes HYT002.
#include "core/certainty.h"
#include "core/cp932.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = TestSupport::ProgramRun;

Run cli(const QStringList &args)
{
    return TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI_PATH), args);
}

QList<QJsonObject> lines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty()) continue;
        QJsonParseError e{};
        const QJsonDocument d = QJsonDocument::fromJson(line, &e);
        if (e.error != QJsonParseError::NoError || !d.isObject()) return {};
        objects << d.object();
    }
    return objects;
}

QString example(const char *name)
{
    return QStringLiteral(HYTRACE_EXAMPLES_DIR "/") + QLatin1String(name);
}

using TestSupport::FileBytes;

const QStringList exampleNames = {"BH1-00.HYT",     "BH1-01.HYT",     "BH1-02.HYT",    "BH1-03.HYT",
                                  "BH1-04.HYT",     "BH1-05.HYT",     "injection.HYT", "old-headerless.HYT",
                                  "old-hyt001.HYT", "old-hytm01.HYT", "pumping.HYT"};

QStringList exampleArgs(QStringList args)
{
    for (const QString &n : exampleNames)
        args << example(n.toLatin1().constData());
    return args;
}

const QStringList detailKeys = {"chosen_window", "delta_s_se", "k_by_fit_points", "k_high", "k_low",
                                "points",        "r2",         "reason",          "windows"};

const QStringList readKeys = {"analysable",
                              "borehole",
                              "conductivity",
                              "delta_s",
                              "drawdown",
                              "file",
                              "fit_points",
                              "intercept",
                              "interval_length_cm",
                              "k_exponent_text",
                              "k_mantissa_text",
                              "mean_rate",
                              "method",
                              "rate_cm3s",
                              "rate_rows",
                              "rate_text",
                              "read",
                              "rec_rows",
                              "survey",
                              "test_kind",
                              "total_volume",
                              "variant"};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void analyzeExample();
    void analyzeAllExamples();
    void analyzeUnreadable();
    void analyzeNotAnalysable();
    void plainOutputIsUnchanged();
    void detailsOnTheExamples();
    void detailsOfATestThatCannotBeAnalysed();
    void defaultMethod();
    void usage_data();
    void usage();
    void convert();
    void convertFailures();

private:
    QTemporaryDir m_tmp;
};

void TestCli::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY(QFile::exists(QStringLiteral(HYTRACE_CLI_PATH)));
}

void TestCli::analyzeExample()
{
    const Run r = cli({QStringLiteral("analyze"), example("pumping.HYT")});
    QCOMPARE(r.exitCode, 0);
    const auto objects = lines(r.out);
    QCOMPARE(objects.size(), 1);
    const QJsonObject o = objects[0];
    QStringList keys = o.keys();
    keys.sort();
    QCOMPARE(keys, readKeys);
    QCOMPARE(o["file"].toString(), example("pumping.HYT"));
    QCOMPARE(o["read"].toBool(), true);
    QCOMPARE(o["variant"].toString(), QStringLiteral("HYT002"));
    QCOMPARE(o["survey"].toString(), QStringLiteral("○○川護岸改修工事に伴う地質調査"));
    QCOMPARE(o["borehole"].toString(), QStringLiteral("B-1"));
    QCOMPARE(o["test_kind"].toInt(), 0);
    QCOMPARE(o["method"].toInt(), 0);
    QCOMPARE(o["fit_points"].toDouble(), 4.0);
    QCOMPARE(o["analysable"].toBool(), true);
    QCOMPARE(o["rate_rows"].toInt(), 5);
    QCOMPARE(o["rec_rows"].toInt(), 20);
    QCOMPARE(o["total_volume"].toDouble(), 30.0);
    QCOMPARE(o["mean_rate"].toDouble(), 3.0);
    QCOMPARE(o["rate_cm3s"].toDouble(), 50.0);
    QCOMPARE(o["interval_length_cm"].toDouble(), 200.0);
    QCOMPARE(o["rate_text"].toString(), QStringLiteral("3.00"));
    QCOMPARE(o["k_mantissa_text"].toString(), QStringLiteral("2.50"));
    QCOMPARE(o["k_exponent_text"].toString(), QStringLiteral("-4"));
    // k = 2.3 Q / (12.56636 L |ds'|), from the printed values.
    const double k = 2.3 * 50 / (12.56636 * 200 * std::abs(o["delta_s"].toDouble()));
    QVERIFY(std::abs(o["conductivity"].toDouble() - k) < 1e-6 * k);
    // Nine significant digits at most.
    QVERIFY(QString::number(o["drawdown"].toDouble(), 'g', 9).toDouble() == o["drawdown"].toDouble());
}

void TestCli::analyzeAllExamples()
{
    const QStringList names = {"BH1-00.HYT",     "BH1-01.HYT",         "BH1-02.HYT",    "BH1-03.HYT",
                               "BH1-04.HYT",     "BH1-05.HYT",         "pumping.HYT",   "injection.HYT",
                               "old-hyt001.HYT", "old-headerless.HYT", "old-hytm01.HYT"};
    QStringList args{QStringLiteral("analyze")};
    for (const QString &n : names)
        args << example(n.toLatin1().constData());
    const Run r = cli(args);
    QCOMPARE(r.exitCode, 0);
    const auto objects = lines(r.out);
    QCOMPARE(objects.size(), names.size());
    const QStringList variants = {"HYT002", "HYT002", "HYT002", "HYT002",     "HYT002", "HYT002",
                                  "HYT002", "HYT002", "HYT001", "headerless", "HYTM01"};
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject &o = objects[i];
        QCOMPARE(o["variant"].toString(), variants[i]);
        QVERIFY2(o["analysable"].toBool(), qPrintable(names[i]));
        const double k = o["conductivity"].toDouble();
        QVERIFY(k > 1e-6 && k < 1e-2);
        QCOMPARE(o["k_exponent_text"].toString().toInt(), int(std::floor(std::log10(k))));
    }
    QCOMPARE(objects[7]["test_kind"].toInt(), 1); // the injection test
    QCOMPARE(objects[3]["method"].toInt(), 1);
    QVERIFY(objects[3]["delta_s"].toDouble() < 0);
    QVERIFY(objects[0]["delta_s"].toDouble() > 0);
}

void TestCli::analyzeUnreadable()
{
    const QString missing = m_tmp.filePath(QStringLiteral("missing.HYT"));
    const Run r = cli({QStringLiteral("analyze"), example("pumping.HYT"), missing});
    QCOMPARE(r.exitCode, 1);
    const auto objects = lines(r.out);
    QCOMPARE(objects.size(), 2);
    QCOMPARE(objects[0]["read"].toBool(), true);
    const QJsonObject o = objects[1];
    QStringList keys = o.keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"error", "file", "read"}));
    QCOMPARE(o["file"].toString(), missing);
    QCOMPARE(o["read"].toBool(), false);
    QVERIFY(!o["error"].toString().isEmpty());
}

void TestCli::analyzeNotAnalysable()
{
    // Three readings with four fit points: read, not analysable, no k.
    const QString path = m_tmp.filePath(QStringLiteral("three.HYT"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "\"HYT002\",\"\"\r\n\"B\",2,4,1,5\r\n2,3,0,4\r\n0,\"\",\"\",\"\"\r\n\"re\",\"se\",\"r\",\"ve\"\r\n"
        "\"\"\r\n0,0\r\n10,60\r\n1,4,0\r\n2,3,0\r\n3,2,0\r\n");
    f.close();
    const Run r = cli({QStringLiteral("analyze"), path});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject o = lines(r.out).value(0);
    QCOMPARE(o["read"].toBool(), true);
    QCOMPARE(o["analysable"].toBool(), false);
    QCOMPARE(o["fit_points"].toDouble(), 999.0);
    QVERIFY(o["conductivity"].isNull());
    QVERIFY(o["delta_s"].isNull());
    QCOMPARE(o["k_mantissa_text"].toString(), QString());
    QCOMPARE(o["total_volume"].toDouble(), 60.0);

    // Marked in the file: the fit does not run at all.
    const QString marked = m_tmp.filePath(QStringLiteral("marked.HYT"));
    QVERIFY(QFile::copy(example("pumping.HYT"), marked));
    {
        QFile m(marked);
        QVERIFY(m.open(QIODevice::ReadWrite));
        QByteArray bytes = m.readAll();
        QVERIFY(bytes.contains("\r\n6,20,0,4\r\n"));
        bytes.replace("\r\n6,20,0,4\r\n", "\r\n6,20,0,999\r\n");
        QVERIFY(m.resize(0));
        QVERIFY(m.seek(0));
        m.write(bytes);
    }
    const QJsonObject p = lines(cli({QStringLiteral("analyze"), marked}).out).value(0);
    QCOMPARE(p["analysable"].toBool(), false);
    QCOMPARE(p["fit_points"].toDouble(), 999.0);
    QCOMPARE(p["rate_text"].toString(), QString());
    QVERIFY(p["conductivity"].isNull());
    QCOMPARE(p["mean_rate"].toDouble(), 3.0);
}

void TestCli::plainOutputIsUnchanged()
{
    // The objects of the examples as the command wrote them before the details were added, file
    // names relative to the examples folder.
    const Run r = cli(exampleArgs({QStringLiteral("analyze")}));
    QCOMPARE(r.exitCode, 0);
    QByteArray out = r.out;
    out.replace(QByteArray(HYTRACE_EXAMPLES_DIR "/"), QByteArray());
    QCOMPARE(out, FileBytes(QStringLiteral(HYTRACE_TEST_DATA_DIR "/analyze-examples.jsonl")));
}

void TestCli::detailsOnTheExamples()
{
    const auto plain = lines(cli(exampleArgs({QStringLiteral("analyze")})).out);
    const Run r = cli(exampleArgs({QStringLiteral("analyze"), QStringLiteral("--details")}));
    QCOMPARE(r.exitCode, 0);
    const auto objects = lines(r.out);
    QCOMPARE(objects.size(), exampleNames.size());
    QCOMPARE(plain.size(), exampleNames.size());
    for (int i = 0; i < objects.size(); ++i) {
        const QString name = exampleNames[i];
        QJsonObject o = objects[i];
        QStringList keys = o.keys();
        keys.sort();
        QStringList expectedKeys = readKeys + detailKeys;
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);

        // Every reading, ignored ones included, in row order.
        const QJsonArray points = o["points"].toArray();
        QCOMPARE(points.size(), o["rec_rows"].toInt());
        QList<int> used;
        for (int p = 0; p < points.size(); ++p) {
            const QJsonObject pt = points[p].toObject();
            QCOMPARE(pt["row"].toInt(), p + 1);
            QVERIFY(pt["abscissa"].toDouble() > 0);
            if (!pt["ignored"].toBool()) used << p + 1;
        }

        // The windows of fit_points successive used readings; the chosen one gave delta_s and r2.
        const int n = o["fit_points"].toInt();
        const QJsonArray windows = o["windows"].toArray();
        QCOMPARE(windows.size(), int(used.size()) - n + 1);
        for (int w = 0; w < windows.size(); ++w) {
            const QJsonObject win = windows[w].toObject();
            QCOMPARE(win["first_row"].toInt(), used[w]);
            QCOMPARE(win["last_row"].toInt(), used[w + n - 1]);
            QVERIFY(win["r2"].toDouble() >= 0 && win["r2"].toDouble() <= 1);
            QVERIFY(std::abs(float(win["delta_s"].toDouble())) <= std::abs(float(o["delta_s"].toDouble())));
        }
        const QJsonObject chosen = windows[o["chosen_window"].toInt()].toObject();
        QCOMPARE(float(chosen["delta_s"].toDouble()), float(o["delta_s"].toDouble()));
        QCOMPARE(o["r2"].toDouble(), chosen["r2"].toDouble());

        // k by fit points: 3 up to the used readings (10 at most), the file's own count giving its k.
        const QJsonObject byCount = o["k_by_fit_points"].toObject();
        QCOMPARE(byCount.size(), std::min(int(used.size()), 10) - 2);
        QVERIFY2(byCount.contains(QString::number(n)), qPrintable(name));
        QCOMPARE(byCount[QString::number(n)].toDouble(), o["conductivity"].toDouble());

        // The 95 % interval of k from that of delta_s, t(0.975, n - 2) standard errors either side;
        // k_high is null where the interval of delta_s reaches 0. (The numbers carry nine digits.)
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-7 * std::fabs(b); };
        const double k = o["conductivity"].toDouble(), ds = std::fabs(o["delta_s"].toDouble());
        const double half = StudentTQuantile(0.975, n - 2) * o["delta_s_se"].toDouble();
        QVERIFY(half > 0);
        QVERIFY(near(o["k_low"].toDouble(), k * ds / (ds + half)));
        if (ds > half)
            QVERIFY2(near(o["k_high"].toDouble(), k * ds / (ds - half)), qPrintable(name));
        else
            QVERIFY2(o["k_high"].isNull(), qPrintable(name));

        // Without the details the rest of the object is the same.
        for (const QString &k : detailKeys)
            o.remove(k);
        QCOMPARE(o, plain[i]);
    }
}

void TestCli::detailsOfATestThatCannotBeAnalysed()
{
    // Method 1, t' = 0 in the last reading: no logarithm; the window before it is listed (s' falls
    // 50 cm a power of ten), and every count has a window over it.
    const QString path = m_tmp.filePath(QStringLiteral("zero.HYT"));
    QVERIFY(TestSupport::WriteFileBytes(
        path,
        "\"HYT002\",\"\"\r\n\"B\",2,4,1,5\r\n2,5,0,4\r\n1,\"\",\"\",\"\"\r\n\"re\",\"se\",\"r\",\"ve\"\r\n"
        "\"\"\r\n0,0\r\n10,60\r\n1,4,0\r\n10,3.5,0\r\n100,3,0\r\n1000,2.5,0\r\n0,1,0\r\n"));
    const QJsonObject o =
        lines(cli({QStringLiteral("analyze"), QStringLiteral("--details"), path}).out).value(0);
    QCOMPARE(o["read"].toBool(), true);
    QCOMPARE(o["analysable"].toBool(), false);
    QCOMPARE(o["points"].toArray().size(), 5);
    QCOMPARE(o["points"].toArray()[4].toObject()["time"].toDouble(), 0.0);
    QCOMPARE(o["windows"].toArray().size(), 1);
    QCOMPARE(o["chosen_window"].toInt(), 0);
    QCOMPARE(o["windows"].toArray()[0].toObject()["delta_s"].toDouble(), -50.0);
    QCOMPARE(o["windows"].toArray()[0].toObject()["r2"].toDouble(), 1.0);
    QCOMPARE(o["reason"].toString(), QStringLiteral("揚水量が多量のため解析不能"));
    const QJsonObject byCount = o["k_by_fit_points"].toObject();
    QCOMPARE(byCount.keys(), (QStringList{"3", "4", "5"}));
    for (const QString &k : byCount.keys())
        QVERIFY(byCount[k].isNull());
    for (const char *key : {"delta_s_se", "k_low", "k_high"})
        QVERIFY(o[QLatin1String(key)].isNull());

    // Marked as not analysable: the readings, and nothing fitted.
    QVERIFY(TestSupport::WriteFileBytes(
        path,
        TestSupport::FileBytes(example("pumping.HYT")).replace("\r\n6,20,0,4\r\n", "\r\n6,20,0,999\r\n")));
    const QJsonObject m =
        lines(cli({QStringLiteral("analyze"), QStringLiteral("--details"), path}).out).value(0);
    QCOMPARE(m["points"].toArray().size(), 20);
    QVERIFY(m["windows"].toArray().isEmpty());
    QVERIFY(m["chosen_window"].isNull());
    QVERIFY(m["r2"].isNull());
    QVERIFY(m["k_by_fit_points"].toObject().isEmpty());
    for (const char *key : {"delta_s_se", "k_low", "k_high"})
        QVERIFY(m[QLatin1String(key)].isNull());

    // A level that does not move: every window flat, no k (not the rounding residue's 10^11 cm/sec),
    // and its own reason.
    QVERIFY(TestSupport::WriteFileBytes(
        path,
        "\"HYT002\",\"\"\r\n\"B\",2,4,1,5\r\n2,5,0,4\r\n1,\"\",\"\",\"\"\r\n\"re\",\"se\",\"r\",\"ve\"\r\n"
        "\"\"\r\n0,0\r\n10,60\r\n0.5,4.3,0\r\n1,4.3,0\r\n2,4.3,0\r\n5,4.3,0\r\n10,4.3,0\r\n"));
    const QJsonObject plain = lines(cli({QStringLiteral("analyze"), path}).out).value(0);
    QCOMPARE(plain["analysable"].toBool(), false);
    QVERIFY(plain["conductivity"].isNull());
    QCOMPARE(plain["k_mantissa_text"].toString(), QString());
    const QJsonObject f =
        lines(cli({QStringLiteral("analyze"), QStringLiteral("--details"), path}).out).value(0);
    QCOMPARE(f["reason"].toString(), QStringLiteral("回復水位が変化しないため解析不能"));
    QCOMPARE(f["windows"].toArray().size(), 2);
    for (const QJsonValue w : f["windows"].toArray())
        QCOMPARE(w.toObject()["delta_s"].toDouble(), 0.0);
    QVERIFY(m["reason"].isString());
    QVERIFY(lines(cli({QStringLiteral("analyze"), QStringLiteral("--details"), example("pumping.HYT")}).out)
                .value(0)["reason"]
                .isNull());
}

void TestCli::defaultMethod()
{
    for (int m : {0, 1}) {
        const Run r = cli({QStringLiteral("analyze"), QStringLiteral("--default-method"), QString::number(m),
                           example("old-headerless.HYT"), example("pumping.HYT")});
        QCOMPARE(r.exitCode, 0);
        const auto objects = lines(r.out);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0]["method"].toInt(), m); // headerless: the default method
        QCOMPARE(objects[1]["method"].toInt(), 0); // HYT002: the file's method
    }
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("nothing") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"print"} << 2;
    QTest::newRow("analyze without files") << QStringList{"analyze"} << 2;
    QTest::newRow("analyze with a bad method")
        << QStringList{"analyze", "--default-method", "2", "x.HYT"} << 2;
    QTest::newRow("analyze method without value") << QStringList{"analyze", "--default-method"} << 2;
    QTest::newRow("analyze unknown option") << QStringList{"analyze", "--fast", "x.HYT"} << 2;
    QTest::newRow("details without files") << QStringList{"analyze", "--details"} << 2;
    QTest::newRow("convert takes no details") << QStringList{"convert", "--details", "a", "b"} << 2;
    QTest::newRow("convert one file") << QStringList{"convert", "x.HYT"} << 2;
    QTest::newRow("convert three files") << QStringList{"convert", "a", "b", "c"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("analyze help") << QStringList{"analyze", "--help"} << 0;
    QTest::newRow("convert help") << QStringList{"convert", "--help"} << 0;
}

void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    const QByteArray text = exitCode == 0 ? r.out : r.err;
    QVERIFY(QString::fromUtf8(text).contains(QStringLiteral("使い方")));
}

void TestCli::convert()
{
    const QString out = m_tmp.filePath(QStringLiteral("converted.HYT"));
    Run r = cli({QStringLiteral("convert"), example("old-hytm01.HYT"), out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(FileBytes(out), FileBytes(QDir::cleanPath(QStringLiteral(
                                 HYTRACE_TEST_DATA_DIR "/../../core/data/old-hytm01.written.HYT"))));
    r = cli({QStringLiteral("convert"), example("BH1-03.HYT"), out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(FileBytes(out), FileBytes(example("BH1-03.HYT")));
    // Texts of any length come out whole: a survey name of 120 characters, a borehole number of 300,
    // notes of 5000.
    const QByteArray example03 = FileBytes(example("BH1-03.HYT"));
    QList<QByteArray> parts = example03.split('"');
    QVERIFY(parts.size() > 21); // the quoted items: 3 survey, 5 borehole, 21 notes
    parts[3] = TestSupport::Cp932Bytes(QString(120, u'調'));
    parts[5] = QByteArray(300, 'B');
    parts[21] = TestSupport::Cp932Bytes(QString(5000, u'記'));
    const QString longTexts = m_tmp.filePath(QStringLiteral("long-texts.HYT"));
    QVERIFY(TestSupport::WriteFileBytes(longTexts, parts.join('"')));
    r = cli({QStringLiteral("convert"), longTexts, out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(FileBytes(out), FileBytes(longTexts));
}

void TestCli::convertFailures()
{
    // An unreadable input leaves the output as it was; so does an output that cannot be written.
    const QString out = m_tmp.filePath(QStringLiteral("kept.HYT"));
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    const QString bad = m_tmp.filePath(QStringLiteral("bad.HYT"));
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"HYT002\",\"s\"\r\n\"b\",1,2\r\n");
    }
    Run r = cli({QStringLiteral("convert"), bad, out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(FileBytes(out), QByteArray("kept"));

    r = cli({QStringLiteral("convert"), example("pumping.HYT"), out + QStringLiteral("/inside.HYT")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(FileBytes(out), QByteArray("kept"));

    r = cli({QStringLiteral("convert"), example("pumping.HYT"), m_tmp.path()});
    QCOMPARE(r.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
