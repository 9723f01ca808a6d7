// SPDX-License-Identifier: GPL-3.0-or-later
// The logger import dialog driven by keys over the main window on a laptop's screen: a column chosen,
// the stop moved, the readings filled in on OK (the ignore marks of their rows cleared) and nothing
// changed on Cancel; the unit and the atmosphere chosen; the whole dialog on the screen.
#include "core/numbers.h"
#include "core/testfile.h"
#include "logger/loggerimportdialog.h"
#include "logger/loggerplot.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/loggerfixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"
#include "ui/main/navigation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using TestSupport::Control;
using TestSupport::LoggerCurve;
using TestSupport::LoggerLayout;
using TestSupport::MakerLayout;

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
        dialog = std::make_unique<LoggerImportDialog>(*dialogs, session->test, window.get());
        connect(dialog.get(), &QDialog::accepted, window.get(),
                [this] { window->fillRecoveryReadings(dialog->readings()); });
        dialog->openFile(path);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    QString stopText() const { return in<QLineEdit>(QStringLiteral("TxtLoggerStop"))->text(); }
    QStringList levels() const
    {
        auto *table = in<QTableWidget>(QStringLiteral("TblLoggerReadings"));
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, 1)->text();
        return texts;
    }
    void typeInto(const QString &name, const QString &text)
    {
        auto *box = in<QLineEdit>(name);
        press(box, Qt::Key_A, Qt::ControlModifier);
        TestSupport::TypeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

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
        // The level is taken by default, not the temperature before it; the temperature can be chosen.
        auto *column = in<QComboBox>(QStringLiteral("CmbLoggerColumn"));
        QCOMPARE(column->currentText(), QStringLiteral("水位(m)"));
        press(column, Qt::Key_Up);
        QCOMPARE(column->currentText(), QStringLiteral("水温(℃)"));
        press(column, Qt::Key_Down);
        QCOMPARE(column->currentText(), QStringLiteral("水位(m)"));
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        QCOMPARE(in<QComboBox>(QStringLiteral("CmbLoggerUnit"))->currentText(), QStringLiteral("m (列名)"));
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
        // The summary says what happens to the mark typed on reading 1, row 2 of the window.
        QVERIFY2(in<QLabel>(QStringLiteral("LblLoggerSummary"))
                     ->text()
                     .contains(QStringLiteral("取り込む行の無視の印を外します: 行 2")),
                 qPrintable(in<QLabel>(QStringLiteral("LblLoggerSummary"))->text()));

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
        // Nothing else: the other boxes as they were; the ignore mark went with the reading it was set on.
        QStringList after = windowTexts();
        for (QStringList *texts : {&after, const_cast<QStringList *>(&before)})
            texts->removeIf([](const QString &t) {
                return t.startsWith(u"t2(") || t.startsWith(u"wl2(") || t.startsWith(u"prewl(1)");
            });
        QCOMPARE(after, before);
        QVERIFY(!Control<QCheckBox>(window.get(), QStringLiteral("ChkNoUse(1)"))->isChecked());
        QCOMPARE(session->test.RecIgnore[1], int16_t(0));
    }

    void averageBoxChoosesHowALevelIsRead()
    {
        openDialog(logger);
        auto *average = in<QLineEdit>(QStringLiteral("TxtLoggerAverage"));
        QVERIFY(average->text().isEmpty()); // the default: the parabola over t'/2 .. 2t'
        const QStringList smoothed = levels();
        QCOMPARE(smoothed.size(), 21);
        // 0: the level between the two points around each time, as the core gives it.
        typeInto(QStringLiteral("TxtLoggerAverage"), QStringLiteral("0"));
        const QStringList plain = levels();
        QVERIFY(plain != smoothed);
        for (int i = 1; i <= 21; ++i)
            QCOMPARE(plain[i - 1], dialog->readings().levelText[static_cast<size_t>(i)]);
        // A number of seconds: the mean of the points around each time; typed in full-width digits.
        average->setFocus();
        press(average, Qt::Key_A, Qt::ControlModifier);
        TestSupport::TypeText(average, QStringLiteral("６０"));
        QTest::keyClick(average, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        QCOMPARE(average->text(), QStringLiteral("60"));
        const QStringList mean = levels();
        QVERIFY(mean != plain && mean != smoothed);
        press(average, Qt::Key_A, Qt::ControlModifier);
        press(average, Qt::Key_Backspace);
        QCOMPARE(levels(), smoothed);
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
        // A pressure needs the sensor's depth; the column's name says it is one.
        const QString kpa = dir.filePath(QStringLiteral("kpa.csv"));
        LoggerLayout l;
        l.value = LoggerLayout::Kpa;
        QVERIFY(TestSupport::WriteFileBytes(kpa, TestSupport::LoggerFileBytes(samples, l)));
        dialogs->choose(kpa);
        press(in<QPushButton>(QStringLiteral("CmdLoggerBrowse")), Qt::Key_Space);
        QCOMPARE(in<QComboBox>(QStringLiteral("CmbLoggerValue"))->currentText(),
                 QStringLiteral("センサーの水圧"));
        QCOMPARE(dialog->error(), QStringLiteral("センサー深度を入力してください。"));
        QVERIFY(!in<QPushButton>(QStringLiteral("CmdLoggerOk"))->isEnabled());
        auto *sensor = in<QLineEdit>(QStringLiteral("TxtLoggerSensorDepth"));
        sensor->setFocus(Qt::TabFocusReason);
        // Typed with the input method on: full-width digits read as the number meant.
        TestSupport::TypeText(sensor, QStringLiteral("１０．０"));
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        press(sensor, Qt::Key_Return);
        QCOMPARE(sensor->text(), QStringLiteral("10.0"));
        QVERIFY(dialog->error().isEmpty());
        QVERIFY(std::abs(static_cast<long>(dialog->stopSample()) - static_cast<long>(samples.stop)) <= 1);
    }

    void unitAndAtmosphereChosen()
    {
        // A HOBOware file of an absolute pressure in kPa: refused until the atmosphere is taken off.
        MakerLayout h;
        h.maker = LoggerMaker::Hobo;
        h.unit = QStringLiteral("kPa");
        h.absolute = true;
        const QString hobo = dir.filePath(QStringLiteral("hobo.csv")),
                      baro = dir.filePath(QStringLiteral("baro.csv"));
        QVERIFY(TestSupport::WriteFileBytes(hobo, TestSupport::MakerFileBytes(samples, h)));
        QVERIFY(TestSupport::WriteFileBytes(
            baro, TestSupport::BarometerFileBytes(0, samples.seconds.back(), LoggerMaker::Hobo)));
        openDialog(hobo);
        QVERIFY2(in<QLabel>(QStringLiteral("LblLoggerLayout"))
                     ->text()
                     .startsWith(QStringLiteral("HOBOware (CSV)")),
                 qPrintable(in<QLabel>(QStringLiteral("LblLoggerLayout"))->text()));
        QCOMPARE(in<QComboBox>(QStringLiteral("CmbLoggerUnit"))->currentText(), QStringLiteral("kPa (列名)"));
        typeInto(QStringLiteral("TxtLoggerSensorDepth"), QStringLiteral("12"));
        QVERIFY2(dialog->error().startsWith(QStringLiteral(
                     "列 Abs Pres, kPa (LGR S/N: 10123456, SEN S/N: 10123456) は大気圧を含む")),
                 qPrintable(dialog->error()));
        QVERIFY(dialog->error().endsWith(
            QStringLiteral("「大気圧」で気圧計のファイルか大気圧 (kPa) を指定してください。")));
        QVERIFY(!in<QPushButton>(QStringLiteral("CmdLoggerOk"))->isEnabled());
        press(in<QComboBox>(QStringLiteral("CmbLoggerAtmosphere")), Qt::Key_Down);
        QCOMPARE(dialog->error(), QStringLiteral("気圧計のファイルを選んでください。"));
        dialogs->choose(baro);
        press(in<QPushButton>(QStringLiteral("CmdLoggerBaro")), Qt::Key_Space);
        QCOMPARE(dialogs->asked.back().caption, QStringLiteral("気圧計のファイル"));
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        QVERIFY(
            in<QLabel>(QStringLiteral("LblLoggerSummary"))
                ->text()
                .startsWith(QStringLiteral("値: センサーの水圧 (kPa、列名) から気圧計の大気圧を引いた水頭")));
        QVERIFY(std::abs(static_cast<long>(dialog->stopSample()) - static_cast<long>(samples.stop)) <= 1);
        // A constant atmosphere instead.
        press(in<QComboBox>(QStringLiteral("CmbLoggerAtmosphere")), Qt::Key_Down);
        QVERIFY(in<QLineEdit>(QStringLiteral("TxtLoggerAtmosphere"))->isVisible());
        QVERIFY(!in<QLineEdit>(QStringLiteral("TxtLoggerBaro"))->isVisible());
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        press(in<QPushButton>(QStringLiteral("CmdLoggerOk")), Qt::Key_Space);
        QCOMPARE(dialog->result(), QDialog::Accepted);
        QVERIFY(std::fabs(NumberOfText(box(QStringLiteral("wl2(21)"))->text()) -
                          samples.depth[samples.stop + 300]) < 0.06);

        // A level in cm under a name that says m: refused naming the unit (deeper than any tested
        // borehole's water); right once cm is chosen.
        LoggerLayout cm;
        cm.valueScale = 100;
        const QString cmFile = dir.filePath(QStringLiteral("cm.csv"));
        QVERIFY(TestSupport::WriteFileBytes(cmFile, TestSupport::LoggerFileBytes(samples, cm)));
        openDialog(cmFile);
        QVERIFY2(dialog->error().contains(QStringLiteral("200 m より深くなります")),
                 qPrintable(dialog->error()));
        QVERIFY2(dialog->error().contains(QStringLiteral("単位 (m、列名)")), qPrintable(dialog->error()));
        auto *unit = in<QComboBox>(QStringLiteral("CmbLoggerUnit"));
        press(unit, Qt::Key_Down);
        press(unit, Qt::Key_Down);
        QCOMPARE(unit->currentText(), QStringLiteral("cm"));
        QVERIFY2(dialog->error().isEmpty(), qPrintable(dialog->error()));
        QCOMPARE(levels().size(), 21);
    }

    void fitsALaptopScreen()
    {
        // With every choice shown (the barometer's file box and button among them) the dialog, its OK and
        // its キャンセル lie on the screen.
        MakerLayout h;
        h.maker = LoggerMaker::Hobo;
        h.unit = QStringLiteral("kPa");
        h.absolute = true;
        const QString hobo = dir.filePath(QStringLiteral("hobo.csv"));
        QVERIFY(TestSupport::WriteFileBytes(hobo, TestSupport::MakerFileBytes(samples, h)));
        openDialog(hobo);
        press(in<QComboBox>(QStringLiteral("CmbLoggerAtmosphere")), Qt::Key_Down);
        dialog->move(0, 0);
        QTest::qWait(20);
        const QRect screen = dialog->screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(LaptopScreenWidth, LaptopScreenHeight));
        QVERIFY2(dialog->frameGeometry().height() <= screen.height() - 40,
                 qPrintable(QStringLiteral("%1 px tall").arg(dialog->frameGeometry().height())));
        QVERIFY(dialog->minimumSizeHint().height() <= screen.height() - 80);
        for (const char *name : {"CmdLoggerOk", "CmdLoggerCancel", "CmdLoggerBaro", "TxtLoggerSensorDepth"}) {
            QWidget *w = in<QWidget>(QString::fromLatin1(name));
            QVERIFY(w->isVisible());
            const QRect r(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
            QVERIFY2(dialog->rect().contains(r), name);
        }
    }
};

LAPTOP_SCREEN_TEST_MAIN(TestLoggerImportDialog)
#include "tst_loggerimportdialog.moc"
