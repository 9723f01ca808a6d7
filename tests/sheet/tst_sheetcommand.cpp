// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli sheet: a test file's sheet as a searchable PDF or a 150 dpi PNG, the settings file's
// colours, and the failures on standard error with a non-zero exit.
#include "cli/sheetcommand.h"
#include "core/session.h"
#include "core/testfile.h"
#include "tests/sheet/sheetfixtures.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::ProgramRun;

class TestSheetCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        test = dir.filePath(QStringLiteral("B-3.HYT"));
        QVERIFY(WriteTestFile(test, SamplePumpingTest()));
    }

    void pdfTextStandsInPlace()
    {
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        const ProgramRun cli = sheet({test, QStringLiteral("-o"), out});
        QVERIFY(cli.finished);
        QCOMPARE(cli.exitCode, 0);
        const ProgramRun text = TestSupport::PdfText(out, true);
        if (!text.started) QSKIP("pdftotext is not installed");
        QVERIFY(text.finished);
        const QStringList lines = QString::fromUtf8(text.out).split(u'\n');
        // Title first, then the heading rows in order, the tables, the block of k and the axis title.
        const QStringList expected{QStringLiteral("簡 易 揚 水 試 験 結 果"),
                                   QStringLiteral("調 査 件 名"),
                                   QStringLiteral("地 点 番 号"),
                                   QStringLiteral("試 験 区 間"),
                                   QStringLiteral("平 衡 水 位"),
                                   QStringLiteral("50.000"),
                                   QStringLiteral("平均揚水量"),
                                   QStringLiteral("透水係数"),
                                   QStringLiteral("t/t'"),
                                   DefaultOwnerLine};
        qsizetype at = 0;
        for (const QString &want : expected) {
            while (at < lines.size() && !lines[at].contains(want))
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(want));
        }
    }

    void pngWithTheSettingsColours()
    {
        const QString settings = dir.filePath(QStringLiteral("colours.ini"));
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("KeisanSiki=0\r\nGraphColor1=12\r\n");
        f.close();
        SheetOptions options;
        options.input = test;
        options.output = dir.filePath(QStringLiteral("sheet.png"));
        QString error;
        QVERIFY2(WriteDataSheetFile(options, &error), qPrintable(error));
        const QImage plain(options.output);
        options.settingsPath = settings;
        QVERIFY2(WriteDataSheetFile(options, &error), qPrintable(error));
        const QImage red(options.output);
        QCOMPARE(red.size(), QSize(1240, 1754)); // A4 at 150 dpi
        // The grid line at half the graph's height: 210 mm from the top, 115 mm from the left edge.
        auto colourNear = [](const QImage &img, int x, int y) {
            QColor best = Qt::white;
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = img.pixelColor(x, y + dy);
                if (c.lightness() < best.lightness()) best = c;
            }
            return best;
        };
        const QColor blueGrid = colourNear(plain, 679, 1240);
        const QColor redGrid = colourNear(red, 679, 1240);
        QVERIFY2(blueGrid.blue() > 200 && blueGrid.red() < 100, qPrintable(blueGrid.name()));
        QVERIFY2(redGrid.red() > 200 && redGrid.blue() < 100, qPrintable(redGrid.name()));
    }

    void failuresExitWithTheMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pumping interval")
            << QStringLiteral("empty.HYT") << QStringLiteral("入力データに不備があります。");
        QTest::newRow("not there") << QStringLiteral("missing.HYT") << QString();
    }
    void failuresExitWithTheMessage()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString path = dir.filePath(file);
        if (!message.isEmpty()) {
            TestRecord t = SamplePumpingTest();
            t.RateRowCount = 0;
            QVERIFY(WriteTestFile(path, t));
        }
        const QString out = dir.filePath(QStringLiteral("bad.pdf"));
        const ProgramRun cli = sheet({path, QStringLiteral("-o"), out});
        QVERIFY(cli.finished);
        QCOMPARE(cli.exitCode, 1);
        // A sheet that cannot be drawn writes no file.
        QVERIFY(!QFile::exists(out));
        const QString err = QString::fromUtf8(cli.err);
        if (message.isEmpty())
            QVERIFY(!err.trimmed().isEmpty());
        else
            QVERIFY2(err.contains(message), qPrintable(err));
    }

    // A file whose values go beyond the entry boxes' masks: sheet draws the page print draws for it,
    // with the values rounded as the boxes show them, not the sheet of the raw values.
    void sheetIsThePrintedPage()
    {
        const TestRecord t = BeyondTheMasksTest();
        const QString file = dir.filePath(QStringLiteral("P-01.HYT"));
        QVERIFY(WriteTestFile(file, t));

        const QString sheetPdf = dir.filePath(QStringLiteral("one.pdf"));
        const QString printPdf = dir.filePath(QStringLiteral("series.pdf"));
        const ProgramRun one = sheet({file, QStringLiteral("-o"), sheetPdf});
        QVERIFY(one.finished);
        QCOMPARE(one.exitCode, 0);
        const ProgramRun series = TestSupport::RunProgram(
            QStringLiteral(HYTRACE_CLI),
            {QStringLiteral("print"), QStringLiteral("--series"), dir.path(), QStringLiteral("P-"),
             QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("-o"), printPdf});
        QVERIFY(series.finished);
        QCOMPARE(series.exitCode, 0);

        const ProgramRun sheetText = TestSupport::PdfText(sheetPdf, true);
        if (!sheetText.started) QSKIP("pdftotext is not installed");
        const ProgramRun printText = TestSupport::PdfText(printPdf, true);
        QVERIFY(sheetText.finished && printText.finished);
        QVERIFY(!sheetText.out.isEmpty());
        QCOMPARE(sheetText.out, printText.out);

        // The depths rounded as their boxes show them (10.00 and 11.46) give L; the raw ones would give
        // 145.2 cm.
        const QString shown = QString::fromUtf8(sheetText.out);
        QVERIFY(shown.contains(QStringLiteral("π × 146.0 × ")));
        QVERIFY(!shown.contains(QStringLiteral("145.2")));
    }

    // A reading of 3.4E+38: the level stands in its column in the plain number form, and its point,
    // far off the paper, leaves the PDF valid.
    void hugeValueMakesAValidPage()
    {
        TestRecord t = SamplePumpingTest();
        t.RecLevel[4] = 3.4e38f;
        t.RecIgnore[4] = 1;
        const QString file = dir.filePath(QStringLiteral("huge.HYT"));
        QVERIFY(WriteTestFile(file, t));
        const QString out = dir.filePath(QStringLiteral("huge.pdf"));
        const ProgramRun cli = sheet({file, QStringLiteral("-o"), out});
        QVERIFY(cli.finished);
        QCOMPARE(cli.exitCode, 0);
        const ProgramRun text = TestSupport::PdfText(out);
        if (!text.started) QSKIP("pdftotext is not installed");
        QVERIFY(text.finished);
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(text.err.isEmpty(), text.err.constData());
        QVERIFY(QString::fromUtf8(text.out).contains(QStringLiteral("3.4E+38")));
    }

    void usageErrors()
    {
        const ProgramRun cli = sheet({test, QStringLiteral("-o"), QStringLiteral("x.svg")});
        QVERIFY(cli.finished);
        QCOMPARE(cli.exitCode, 2);
    }

private:
    QTemporaryDir dir;
    QString test;

    // hytrace-cli sheet with the arguments.
    static ProgramRun sheet(const QStringList &args)
    {
        return TestSupport::RunProgram(QStringLiteral(HYTRACE_CLI),
                                       QStringList{QStringLiteral("sheet")} + args);
    }
};

QTEST_MAIN(TestSheetCommand)
#include "tst_sheetcommand.moc"
