// SPDX-License-Identifier: GPL-3.0-or-later
// The logger import dialog driven by keys over the main window: a column chosen, the stop moved, the
// readings filled in on OK and nothing changed on Cancel.
#include "dialogs.h"
#include "hytest.h"
#include "loggerfixture.h"
#include "loggerimportdialog.h"
#include "loggerplot.h"
#include "navigation.h"
#include "numbers.h"
#include "testfile.h"
#include "testsupport.h"
#include "widgettesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using TestSupport::Control;
using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;

class TestLoggerImportDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString logger;
    TestSupport::LoggerSamples samples;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<EntryForm> form;
    std::unique_ptr<Hytest> window;
    std::unique_ptr<LoggerImportDialog> dialog;

    QLineEdit *box(const QString &name) const { return Control<QLineEdit>(window.get(), name); }
    template <typename T> T *in(const QString &name) const { return Control<T>(dialog.get(), name); }
    void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, key, mods);
    }
    // Every box of the window, for a comparison before and after.
    QStringList windowTexts() const
    {
        QStringList texts;
        for (const QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->window() == window.get()) texts << e->objectName() + QLatin1Char('=') + e->text();
        return texts;
    }
    // The dialog over the window on the logger file, shown, its OK filling the window as the program does.
    void openDialog(const QString &path)
    {
        dialog = std::make_unique<LoggerImportDialog>(*dialogs, session->test.TestKind, window.get());
        connect(dialog.get(), &QDialog::accepted, window.get(),
                [this] { window->fillRecoveryReadings(dialog->readings()); });
        dialog->openFile(path);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    QString stopText() const { return in<QLineEdit>(QStringLiteral("TxtLoggerStop"))->text(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LoggerCurve curve;
        curve.recoveryMinutes = 50;
        samples = TestSupport::SampleCurve(curve, 10, 0.001, 2, 3);
        LoggerLayout l;
        l.temperatureFirst = true; // the level is the second value column
        l.encoding = LoggerLayout::Cp932;
        logger = dir.filePath(QStringLiteral("logger.csv"));
        QVERIFY(TestSupport::WriteFileBytes(logger, TestSupport::LoggerFileBytes(samples, l)));
    }
    void init()
    {
        session = std::make_unique<Session>();
        dialogs = std::make_unique<ScriptedDialogs>();
        ResetTestRecordAtStartUp(session->test, 0);
        form = std::make_unique<EntryForm>(session->test, session->document);
        window = std::make_unique<Hytest>(*session, *form, *dialogs);
        window->startUp();
        window->clearTest();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // A reading typed before, and its ignore mark.
        box(QStringLiteral("t2(1)"))->setText(QStringLiteral("0.50"));
        box(QStringLiteral("wl2(1)"))->setText(QStringLiteral("9.999"));
        Control<QCheckBox>(window.get(), QStringLiteral("ChkNoUse(1)"))->setChecked(true);
        session->document.Modified = 0;
    }
    void cleanup()
    {
        dialog.reset();
        window.reset();
        QCOMPARE(dialogs->unanswered, 0);
    }

    void chooseTheColumnMoveTheStopAndFill()
    {
        openDialog(logger);
        auto *column = in<QComboBox>(QStringLiteral("CmbLoggerColumn"));
        QCOMPARE(column->currentText(), QStringLiteral("水温(℃)"));
        press(column, Qt::Key_Down);
        QCOMPARE(column->currentText(), QStringLiteral("水位(m)"));
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        // The stop found within a sample of 62 minutes, 00:42:00 on the next day.
        QVERIFY(std::abs(static_cast<long>(dialog->stopSample()) - static_cast<long>(samples.stop)) <= 1);
        auto *table = in<QTableWidget>(QStringLiteral("TblLoggerReadings"));
        QCOMPARE(table->rowCount(), 21); // the preset times up to 50 minutes

        // Moved a point on by key, then back by its time typed into the box.
        auto *plot = in<LoggerPlot>(QStringLiteral("LoggerPlot"));
        press(plot, Qt::Key_Left);
        press(plot, Qt::Key_Left);
        QCOMPARE(dialog->stopSample(), samples.stop - 2);
        QCOMPARE(stopText(), QStringLiteral("2026/05/11 00:41:40"));
        QCOMPARE(in<QLabel>(QStringLiteral("LblLoggerStopLine"))->text(),
                 QStringLiteral("(%1 行目)").arg(7 + 370));
        auto *stop = in<QLineEdit>(QStringLiteral("TxtLoggerStop"));
        press(stop, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(stop, QStringLiteral("2026/05/11 00:42:00"));
        QTest::keyClick(stop, Qt::Key_Return);
        QVERIFY(dialog->isVisible()); // Enter in the box takes the time, not the dialog
        QCOMPARE(dialog->stopSample(), samples.stop);
        const QString first = table->item(0, 1)->text();
        press(in<QCheckBox>(QStringLiteral("ChkLoggerStable")), Qt::Key_Space);
        QCOMPARE(table->rowCount(), 22);
        const QString stable = FormatMask(samples.depth[samples.stop], Mask::D2); // 5.12 and the noise
        QCOMPARE(table->item(0, 1)->text(), stable);
        QCOMPARE(table->item(1, 1)->text(), first);
        QCOMPARE(session->document.Modified, int16_t(0)); // nothing filled yet

        const QStringList before = windowTexts();
        press(plot, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), QDialog::Accepted);
        const RecoveryImport &r = dialog->readings();
        QCOMPARE(r.rows, 21);
        for (int i = 1; i < WindowRecoveryRows; ++i) {
            const auto row = static_cast<size_t>(i);
            QCOMPARE(box(ControlName("t2", i))->text(), i <= 21 ? PresetTimeText(i) : QString());
            QCOMPARE(box(ControlName("wl2", i))->text(), r.levelText[row]);
            QCOMPARE(session->test.RecLevel[row], static_cast<float>(NumberOfText(r.levelText[row])));
        }
        QCOMPARE(box(QStringLiteral("wl2(1)"))->text(), first);
        QCOMPARE(box(QStringLiteral("prewl(1)"))->text(), stable);
        QCOMPARE(box(QStringLiteral("wl2(0)"))->text(), ApplyMask(stable, Mask::D3));
        QCOMPARE(session->test.StableLevel, static_cast<float>(NumberOfText(stable)));
        QCOMPARE(session->test.RecLevel[0], session->test.StableLevel);
        QCOMPARE(session->document.Modified, int16_t(1));
        // Nothing else: the other boxes as they were, the ignore mark kept as with typed readings.
        QStringList after = windowTexts();
        for (QStringList *texts : {&after, const_cast<QStringList *>(&before)})
            texts->removeIf([](const QString &t) {
                return t.startsWith(u"t2(") || t.startsWith(u"wl2(") || t.startsWith(u"prewl(1)");
            });
        QCOMPARE(after, before);
        QVERIFY(Control<QCheckBox>(window.get(), QStringLiteral("ChkNoUse(1)"))->isChecked());
        QCOMPARE(session->test.RecIgnore[1], int16_t(1));
    }

    void averageBoxTakesTheMeanAroundEachReading()
    {
        openDialog(logger);
        press(in<QComboBox>(QStringLiteral("CmbLoggerColumn")), Qt::Key_Down);
        auto *table = in<QTableWidget>(QStringLiteral("TblLoggerReadings"));
        const auto levels = [table] {
            QStringList texts;
            for (int r = 0; r < table->rowCount(); ++r)
                texts << table->item(r, 1)->text();
            return texts;
        };
        const QStringList single = levels();
        QCOMPARE(single.size(), 21);
        auto *average = in<QLineEdit>(QStringLiteral("TxtLoggerAverage"));
        QVERIFY(average->text().isEmpty());
        average->setFocus();
        TestSupport::TypeText(average, QStringLiteral("６０")); // full-width digits from an input method
        QTest::keyClick(average, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        const QStringList mean = levels();
        QCOMPARE(mean.size(), 21);
        QVERIFY(mean != single);
        for (int i = 1; i <= 21; ++i)
            QCOMPARE(mean[i - 1], dialog->readings().levelText[static_cast<size_t>(i)]);
        press(average, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(average, QStringLiteral("0"));
        QCOMPARE(levels(), single);
        press(average, Qt::Key_Backspace);
        QCOMPARE(levels(), single);
    }

    void cancelChangesNothing()
    {
        window->deriveFromWindow();
        const QStringList texts = windowTexts();
        const QString record = TestFileText(session->test);
        openDialog(logger);
        press(in<QComboBox>(QStringLiteral("CmbLoggerColumn")), Qt::Key_Down);
        press(in<LoggerPlot>(QStringLiteral("LoggerPlot")), Qt::Key_Right);
        press(in<QCheckBox>(QStringLiteral("ChkLoggerStable")), Qt::Key_Space);
        press(in<LoggerPlot>(QStringLiteral("LoggerPlot")), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), QDialog::Rejected);
        QCOMPARE(windowTexts(), texts);
        window->deriveFromWindow();
        QCOMPARE(TestFileText(session->test), record);
        QCOMPARE(session->document.Modified, int16_t(0));
    }

    void errorsNameTheLineAndKeepOkOff()
    {
        const QString broken = dir.filePath(QStringLiteral("broken.csv"));
        QVERIFY(TestSupport::WriteFileBytes(
            broken,
            TestSupport::Cp932Bytes(QStringLiteral("水位計\r\n日時,水位\r\n2026/05/10 10:00:00,5.1\r\n"
                                                   "2026/05/10 10:00:10,5.2\r\n2026/05/10 10:00:20,5.3\r\n"
                                                   "2026/05/10 10:00:15,5.2\r\n"))));
        openDialog(broken);
        QCOMPARE(
            dialog->error(),
            QStringLiteral("6 行目: 時刻が前のデータ (5 行目) より後になっていません: 2026/05/10 10:00:15"));
        QVERIFY(in<QLabel>(QStringLiteral("LblLoggerError"))->isVisible());
        QVERIFY(in<QLineEdit>(QStringLiteral("TxtLoggerFile"))->text() == broken);
        QVERIFY(!in<QPushButton>(QStringLiteral("CmdLoggerOk"))->isEnabled());
        press(in<QPushButton>(QStringLiteral("CmdLoggerCancel")), Qt::Key_Return);
        QCOMPARE(dialog->result(), QDialog::Rejected);
        QCOMPARE(session->document.Modified, int16_t(0));

        // Another file through the browse button: the dialog reads it in place of the first.
        openDialog(broken);
        dialogs->choose(logger);
        press(in<QPushButton>(QStringLiteral("CmdLoggerBrowse")), Qt::Key_Space);
        QCOMPARE(dialogs->asked.back().filters, LoggerImportDialog::fileFilters());
        QCOMPARE(in<QComboBox>(QStringLiteral("CmbLoggerColumn"))->count(), 2);
        press(in<QComboBox>(QStringLiteral("CmbLoggerColumn")), Qt::Key_Down);
        QVERIFY(dialog->error().isEmpty());
        QVERIFY(in<QPushButton>(QStringLiteral("CmdLoggerOk"))->isEnabled());
        // A head needs the sensor's depth.
        press(in<QComboBox>(QStringLiteral("CmbLoggerValue")), Qt::Key_End);
        QCOMPARE(dialog->error(), QStringLiteral("センサー深度を入力してください。"));
        QVERIFY(!in<QPushButton>(QStringLiteral("CmdLoggerOk"))->isEnabled());
        auto *sensor = in<QLineEdit>(QStringLiteral("TxtLoggerSensorDepth"));
        sensor->setFocus(Qt::TabFocusReason);
        // Typed with the input method on: full-width digits read as the number meant.
        TestSupport::TypeText(sensor, QStringLiteral("１２．５"));
        QVERIFY(dialog->error().isEmpty());
        press(sensor, Qt::Key_Return);
        QCOMPARE(sensor->text(), QStringLiteral("12.5"));
        QVERIFY(dialog->error().isEmpty());
    }
};

QTEST_MAIN(TestLoggerImportDialog)
#include "tst_loggerimportdialog.moc"
