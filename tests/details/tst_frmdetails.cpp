// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis details window opened from the main window's menu and following its edits, driven with
// real key presses and clicks in the main window.
#include "dialogs.h"
#include "frmdetails.h"
#include "hytest.h"
#include "hytraceapp.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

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
    QScatterSeries *series(const QString &name)
    {
        for (QAbstractSeries *s : details()->chartView()->chart()->series())
            if (s->name() == name) return qobject_cast<QScatterSeries *>(s);
        qFatal("no series %s", qPrintable(name));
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
        QCOMPARE(series(QStringLiteral("解析に使用しない読み"))->count(), 1);
        QCOMPARE(series(QStringLiteral("採用した区間の読み"))->count(), 4);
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
        QCOMPARE(series(QStringLiteral("解析に使用しない読み"))->count(), 2);
        QCOMPARE(windows->rowCount(), 17);
        QCOMPARE(cell(table("TblReadings"), 22, 4), QStringLiteral("使用しない"));

        // A level typed in: the point moves at every key and the chosen window follows the outlier.
        type(box(QStringLiteral("wl2(10)")), QStringLiteral("0.5"));
        bool found = false;
        const QList<int> &readings = details()->plottedReadings(series(QStringLiteral("採用した区間の読み")));
        QVERIFY(readings.contains(10));
        const QScatterSeries *chosen = series(QStringLiteral("採用した区間の読み"));
        for (qsizetype i = 0; i < readings.size(); ++i)
            if (readings[i] == 10) {
                QCOMPARE(float(chosen->at(i).y()), std::fabs(0.5f - 1.9f));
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
        QCOMPARE(series(QStringLiteral("解析に使用する読み"))->count(), 22);

        // Cleared again, with more fit points than readings: no window at all.
        QTest::mouseClick(impossible, Qt::LeftButton, {}, QPoint(4, impossible->height() / 2));
        type(box(QStringLiteral("TxtKinji")), QStringLiteral("25"));
        QVERIFY(summary->text().contains(QStringLiteral("近似点数より少なく")));
        QCOMPARE(table("TblWindows")->rowCount(), 0);
        QCOMPARE(table("TblSensitivity")->rowCount(), 8);
        QCOMPARE(markedRows(table("TblSensitivity")), QList<int>{});
    }

    void hoveringAPointShowsItsRowAndValues()
    {
        openExample();
        main().command(QStringLiteral("mnuDetails"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(details()));
        settle();
        QChartView *view = details()->chartView();
        QScatterSeries *ignored = series(QStringLiteral("解析に使用しない読み"));
        QCOMPARE(details()->plottedReadings(ignored), QList<int>{3});
        const QPoint at = view->mapFromScene(
            view->chart()->mapToScene(view->chart()->mapToPosition(ignored->at(0), ignored)));
        for (const QPoint p : {at + QPoint(30, 30), at}) {
            QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
        }
        settle();
        const QString expected =
            QStringLiteral("行 4　t' = 1.50 分　t/t' = 7.667　s' = 1.510 m　（解析に使用しない）");
        QCOMPARE(details()->pointText(3), expected);
        QCOMPARE(control<QLabel>(details(), QStringLiteral("LblPoint"))->text(), expected);
    }
};

QTEST_MAIN(TestFrmDetails)
#include "tst_frmdetails.moc"
