// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis details window opened from the main window's menu and following its edits, driven with
// real key presses and clicks in the main window.
#include "app/hytraceapp.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/details/frmdetails.h"
#include "ui/details/recoveryplot.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <limits>

namespace {

// The rows of a table whose first column holds the mark.
QList<int> markedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && !table->item(r, 0)->text().isEmpty()) rows << r;
    return rows;
}

QString cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestFrmDetails : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<HytraceApp> app;

    Hytest &main() { return app->mainWindow(); }
    template <typename T> T *control(const QObject *in, const QString &name) const
    {
        return TestSupport::Control<T>(in, name);
    }
    QLineEdit *box(const QString &name) { return control<QLineEdit>(&main(), name); }
    FrmDetails *details() { return app->detailsWindow(); }
    QTableWidget *table(const char *name) { return control<QTableWidget>(details(), QLatin1String(name)); }
    // The points of the plot drawn under the legend's name.
    QList<RecoveryPlot::Point> series(const QString &name)
    {
        for (const RecoveryPlot::Part part :
             {RecoveryPlot::Part::Used, RecoveryPlot::Part::Ignored, RecoveryPlot::Part::Chosen})
            if (RecoveryPlot::partName(part) == name) return details()->plot()->points(part);
        qFatal("no series %s", qPrintable(name));
    }
    static QList<int> readingsOf(const QList<RecoveryPlot::Point> &points)
    {
        QList<int> readings;
        for (const RecoveryPlot::Point &p : points)
            readings << p.reading;
        return readings;
    }
    // The window follows once the event that changed the test is handled.
    static void settle() { QCoreApplication::processEvents(); }

    // Types the text over the box's own, as a person does: into the box, everything selected, the keys.
    void type(QLineEdit *edit, const QString &text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        settle();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }

    // BH1-01: 23 readings, reading 3 ignored, four fit points: 19 windows, the last one chosen
    // (readings 20-23, rows 21-24 of the main window), k 1.33E-04.
    void openExample()
    {
        dialogs->choose(QStringLiteral(HYTRACE_EXAMPLES_DIR "/BH1-01.HYT"));
        main().command(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(box(QStringLiteral("bvno"))->text(), QStringLiteral("BH1"));
    }

private slots:
    void init()
    {
        app = std::make_unique<HytraceApp>(dir.path());
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        app->setDialogs(std::move(scripted));
        app->startUp();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
    }
    void cleanup()
    {
        QCOMPARE(dialogs->unanswered, 0);
        dialogs->press(QMessageBox::No);
        main().close();
        app.reset();
    }

    void opensFromTheMenuByItsAccessKeys()
    {
        QVERIFY(!details());
        QTest::keyClick(&main(), Qt::Key_O, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("mnuOption"));
        QTest::keyClick(menu, Qt::Key_D);
        QVERIFY(details());
        QVERIFY(details()->isVisible());
        QCOMPARE(details()->windowTitle(), QStringLiteral("解析の詳細"));
        // An empty test has nothing to fit: the reason is shown.
        QVERIFY(control<QLabel>(details(), QStringLiteral("LblSummary"))
                    ->text()
                    .startsWith(QStringLiteral("解析できません: ")));
        // The command again brings the one window forward.
        FrmDetails *first = details();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QCOMPARE(details(), first);
    }

    void followsTheEditsOfTheMainWindow()
    {
        openExample();
        const TestRecord before = app->session().test;
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QVERIFY(details());
        QTableWidget *windows = table("TblWindows");
        QTableWidget *sensitivity = table("TblSensitivity");
        QLabel *summary = control<QLabel>(details(), QStringLiteral("LblSummary"));

        QCOMPARE(windows->rowCount(), 19);
        QCOMPARE(markedRows(windows), QList<int>{18});
        QCOMPARE(cell(windows, 18, 2), QStringLiteral("21～24"));
        QCOMPARE(cell(windows, 18, 3), QStringLiteral("231.42"));
        QCOMPARE(sensitivity->rowCount(), 8); // 3 to 10 fit points
        QCOMPARE(markedRows(sensitivity), QList<int>{1});
        QCOMPARE(cell(sensitivity, 1, 2), QStringLiteral("1.33×10-4"));
        QVERIFY(summary->text().startsWith(QStringLiteral("k = 1.33×10-4 cm/sec")));
        QCOMPARE(series(QStringLiteral("解析に使用しない読み")).size(), 1);
        QCOMPARE(series(QStringLiteral("採用した区間の読み")).size(), 4);
        QCOMPARE(table("TblReadings")->rowCount(), 23);

        // Looking changes nothing in the test, nor marks it modified.
        const TestRecord &now = app->session().test;
        QCOMPARE(now.RecRowCount, before.RecRowCount);
        QCOMPARE(now.FitPoints, before.FitPoints);
        QCOMPARE(now.KMantissaText, before.KMantissaText);
        QCOMPARE(now.RateText, before.RateText);
        QCOMPARE(app->session().document.Modified, int16_t(0));

        // Five fit points: 18 windows, the row of 5 marked.
        type(box(QStringLiteral("TxtKinji")), QStringLiteral("5"));
        QCOMPARE(app->session().test.FitPoints, 5.0f);
        QCOMPARE(windows->rowCount(), 18);
        QCOMPARE(markedRows(sensitivity), QList<int>{2});
        QVERIFY(summary->text().startsWith(QStringLiteral("k = 1.47×10-4 cm/sec")));

        // The last reading ignored: drawn apart, and the window over it gone.
        QCheckBox *last = control<QCheckBox>(&main(), QStringLiteral("ChkNoUse(23)"));
        QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(4, last->height() / 2));
        settle();
        QVERIFY(last->isChecked());
        QCOMPARE(series(QStringLiteral("解析に使用しない読み")).size(), 2);
        QCOMPARE(windows->rowCount(), 17);
        QCOMPARE(cell(table("TblReadings"), 22, 4), QStringLiteral("使用しない"));

        // A level typed in: the point moves at every key and the chosen window follows the outlier.
        type(box(QStringLiteral("wl2(10)")), QStringLiteral("0.5"));
        bool found = false;
        const QList<RecoveryPlot::Point> chosen = series(QStringLiteral("採用した区間の読み"));
        const QList<int> readings = readingsOf(chosen);
        QVERIFY(readings.contains(10));
        for (qsizetype i = 0; i < readings.size(); ++i)
            if (readings[i] == 10) {
                QCOMPARE(float(chosen.at(i).residual), std::fabs(0.5f - 1.9f));
                found = true;
            }
        QVERIFY(found);
        QCOMPARE(markedRows(windows).size(), 1);
        const QString rows = cell(windows, markedRows(windows).at(0), 2);
        const int first = rows.section(u'～', 0, 0).toInt(), lastRow = rows.section(u'～', 1, 1).toInt();
        QVERIFY2(first <= 11 && lastRow >= 11, qPrintable(rows)); // reading 10 stands in row 11
    }

    void showsTheReasonAndTheReadingsWhenTheTestCannotBeAnalysed()
    {
        openExample();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QCheckBox *impossible = control<QCheckBox>(&main(), QStringLiteral("Check1"));
        QTest::mouseClick(impossible, Qt::LeftButton, {}, QPoint(4, impossible->height() / 2));
        settle();
        QLabel *summary = control<QLabel>(details(), QStringLiteral("LblSummary"));
        QCOMPARE(summary->text(), QStringLiteral("解析できません: 「解析不能」が指定されています。"));
        QCOMPARE(table("TblWindows")->rowCount(), 0);
        QCOMPARE(table("TblSensitivity")->rowCount(), 0);
        QCOMPARE(table("TblReadings")->rowCount(), 23);
        QCOMPARE(series(QStringLiteral("解析に使用する読み")).size(), 22);

        // Cleared again, with more fit points than readings: no window at all.
        QTest::mouseClick(impossible, Qt::LeftButton, {}, QPoint(4, impossible->height() / 2));
        type(box(QStringLiteral("TxtKinji")), QStringLiteral("25"));
        QVERIFY(summary->text().contains(QStringLiteral("近似点数より少なく")));
        QCOMPARE(table("TblWindows")->rowCount(), 0);
        QCOMPARE(table("TblSensitivity")->rowCount(), 8);
        QCOMPARE(markedRows(table("TblSensitivity")), QList<int>{});
    }

    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1366×768: no room beside, narrow over the rate table")
            << QRect(66, 70, 1235, 627) << QRect(0, 0, 1366, 768) << QRect(0, 0, 480, 768);
        QTest::newRow("1920×1080: the room on the right")
            << QRect(0, 40, 1235, 627) << QRect(0, 0, 1920, 1080) << QRect(1235, 0, 685, 1080);
        QTest::newRow("2560×1440: whole on the right")
            << QRect(100, 100, 1235, 627) << QRect(0, 0, 2560, 1440) << QRect(1335, 100, 1160, 640);
        QTest::newRow("main window on the right: whole on the left")
            << QRect(1300, 50, 1235, 627) << QRect(0, 0, 2560, 1440) << QRect(140, 50, 1160, 640);
        QTest::newRow("main window low on the screen: kept on it")
            << QRect(0, 1000, 1235, 440) << QRect(0, 0, 2560, 1440) << QRect(1235, 800, 1160, 640);
        QTest::newRow("second screen, its panel on top")
            << QRect(1400, 100, 1235, 627) << QRect(1366, 30, 1920, 1050) << QRect(2635, 30, 651, 1050);
    }

    void opensBesideTheMainWindow()
    {
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(DetailsPlacement(mainFrame, available, FrmDetails::PreferredSize, FrmDetails::NarrowWidth),
                 expected);
    }

    void narrowedItStillShowsEverything()
    {
        openExample();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(details()));
        // The screen has no room beside the main window: the window opened narrow, on the screen.
        QVERIFY(details()->screen()->availableGeometry().contains(details()->frameGeometry()));
        QVERIFY(!details()->sideBySide());

        // It fits a 1366×768 screen below its title bar however narrow it is made.
        const QSize least = details()->minimumSizeHint();
        QVERIFY2(least.width() <= 360 && least.height() <= 720,
                 qPrintable(QStringLiteral("%1×%2").arg(least.width()).arg(least.height())));
        details()->resize(least.width(), 720);
        settle();
        QVERIFY(!details()->sideBySide());
        const QRect window = details()->rect();
        for (const QWidget *part : std::initializer_list<const QWidget *>{
                 control<QLabel>(details(), QStringLiteral("LblSummary")), details()->plot(),
                 control<QLabel>(details(), QStringLiteral("LblPoint")),
                 control<QTabWidget>(details(), QStringLiteral("TabTables")), table("TblWindows"),
                 table("TblSensitivity"), control<QPushButton>(details(), QStringLiteral("CmdClose"))}) {
            const QRect at(part->mapTo(details(), QPoint(0, 0)), part->size());
            QVERIFY2(part->isVisible() && at.height() >= 10 && window.contains(at),
                     qPrintable(part->objectName()));
        }
        // Every reading still drawn inside the plot.
        RecoveryPlot *plot = details()->plot();
        QCOMPARE(plot->points().size(), 23);
        for (const RecoveryPlot::Point &p : plot->points())
            QVERIFY(plot->rect().contains(plot->position(p).toPoint()));

        // Made wide again, the tables stand beside the plot.
        details()->resize(FrmDetails::PreferredSize);
        settle();
        QVERIFY(details()->sideBySide());
    }

    // Readings the sheet cannot draw (an abscissa below zero, one near the largest single-precision
    // number) leave the plot drawable: a frame around the readings that have a place on it.
    void oddReadingsStillDraw_data()
    {
        QTest::addColumn<float>("odd");
        QTest::addColumn<int>("drawn");
        QTest::newRow("below zero") << -2.0f << 2;
        QTest::newRow("huge") << 3e38f << 3;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 2;
    }
    void oddReadingsStillDraw()
    {
        QFETCH(float, odd);
        QFETCH(int, drawn);
        AnalysisDetails d;
        d.record.RecRowCount = 3;
        d.record.FitPoints = AnalysisImpossible;
        d.result.Drawdown = 2;
        const float abscissae[] = {2, odd, 40};
        for (size_t i = 1; i <= 3; ++i) {
            d.result.RecAbscissa[i] = abscissae[i - 1];
            d.result.RecResidual[i] = 1;
        }
        RecoveryPlot plot;
        plot.resize(400, 300);
        plot.setAnalysis(d, true);
        QCOMPARE(plot.points().size(), drawn);
        QVERIFY(!plot.grab().isNull());
        for (const RecoveryPlot::Point &p : plot.points())
            QVERIFY(plot.rect().contains(plot.position(p).toPoint()));
    }

    void showsHowCertainKIs()
    {
        // pumping.HYT: four fit points, ds' = 182.98 cm with a standard error of 4.67 cm, so
        // 182.98 -/+ 4.303 x 4.67: k from 2.25E-04 to 2.81E-04, within 1.5 times either way.
        dialogs->choose(QStringLiteral(HYTRACE_EXAMPLES_DIR "/pumping.HYT"));
        main().command(QStringLiteral("mnuOpen"))->trigger();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QLabel *certainty = control<QLabel>(details(), QStringLiteral("LblCertainty"));
        QCOMPARE(certainty->text(),
                 QStringLiteral("95%信頼区間　k = 2.25×10-4 ～ 2.81×10-4 cm/sec\n"
                                "ΔS' = 162.87 ～ 203.08 cm (標準誤差 4.67 cm, 読み 4 点, t = 4.303)"));

        // BH1-01: the chosen window's four readings scatter so that ds' = 231.4 -/+ 272.0 reaches 0: k has
        // no upper bound, and the window says so in words.
        openExample();
        settle();
        QVERIFY2(certainty->text().contains(QStringLiteral("cm/sec 以上 (上限なし)")),
                 qPrintable(certainty->text()));
        QVERIFY(certainty->text().contains(QStringLiteral("\n注意: ΔS' の 95%信頼区間が 0 に届き")));
        QVERIFY(certainty->text().contains(QStringLiteral("ノイズの影響が大きい可能性があります")));

        // Two fit points leave no scatter to judge by; a test that cannot be analysed has no interval.
        type(box(QStringLiteral("TxtKinji")), QStringLiteral("2"));
        QVERIFY(certainty->text().contains(QStringLiteral("2 点のため")));
        QCheckBox *impossible = control<QCheckBox>(&main(), QStringLiteral("Check1"));
        QTest::mouseClick(impossible, Qt::LeftButton, {}, QPoint(4, impossible->height() / 2));
        settle();
        QVERIFY(certainty->text().isEmpty());
    }

    void hoveringAPointShowsItsRowAndValues()
    {
        openExample();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(details()));
        settle();
        RecoveryPlot *plot = details()->plot();
        const QList<RecoveryPlot::Point> ignored = series(QStringLiteral("解析に使用しない読み"));
        QCOMPARE(readingsOf(ignored), QList<int>{3});
        const QPoint at = plot->position(ignored.at(0)).toPoint();
        QLabel *line = control<QLabel>(details(), QStringLiteral("LblPoint"));
        const QString expected =
            QStringLiteral("行 4　t' = 1.50 分　t/t' = 7.667　s' = 1.510 m　（解析に使用しない）");
        QCOMPARE(details()->pointText(3), expected);

        // The pointer moved over the plot as a mouse moves it, through the window system to the window:
        // beside the point nothing, on it its text in the line under the plot and as the tip at the
        // pointer; away again, both go.
        const auto moveTo = [&](const QPoint &p) {
            QTest::mouseMove(details()->windowHandle(), plot->mapTo(details(), p));
            settle();
        };
        moveTo(at + QPoint(30, 30));
        QCOMPARE(line->text(), QStringLiteral(" "));
        moveTo(at + QPoint(2, -1));
        QCOMPARE(plot->hoveredReading(), 3);
        QCOMPARE(line->text(), expected);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
        moveTo(at + QPoint(30, 30));
        QCOMPARE(plot->hoveredReading(), -1);
        QCOMPARE(line->text(), QStringLiteral(" "));
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestFrmDetails)
#include "tst_frmdetails.moc"
