// SPDX-License-Identifier: GPL-3.0-or-later
// The graph options dialog driven by keys and clicks.
#include "core/settingsfile.h"
#include "core/textfile.h"
#include "settings/dialogs/frmgroption.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestGraphOptions : public QObject
{
    Q_OBJECT

    template <typename T> static T *child(QWidget *dialog, const QString &name)
    {
        return TestSupport::Control<T>(dialog, name);
    }
    static QLineEdit *widthBox(QWidget *dialog, int i)
    {
        return child<QLineEdit>(dialog, QStringLiteral("TxbLineWidth(%1)").arg(i));
    }
    static QComboBox *colorList(QWidget *dialog, int i)
    {
        return child<QComboBox>(dialog, QStringLiteral("CmbLineColor(%1)").arg(i));
    }
    static void open(FrmGrOption &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Shows the tab of the control by its access key, as a person would.
    static void showTabOf(FrmGrOption &dialog, QWidget *control)
    {
        const bool graphTab =
            control == widthBox(&dialog, 4) || control->objectName().startsWith("CmbLineColor");
        QTest::keyClick(&dialog, graphTab ? Qt::Key_G : Qt::Key_S, Qt::AltModifier);
        QCOMPARE(child<QTabWidget>(&dialog, "SSTab1")->currentIndex(), graphTab ? 1 : 0);
    }
    // Moves the focus to a control by the access key of its caption.
    static void focusByAccessKey(FrmGrOption &dialog, const QString &name)
    {
        static const QHash<QString, Qt::Key> keys{
            {"TxbLineWidth(1)", Qt::Key_B}, {"TxbLineWidth(2)", Qt::Key_T}, {"TxbLineWidth(3)", Qt::Key_F},
            {"TxbLineWidth(4)", Qt::Key_V}, {"CmbLineColor(1)", Qt::Key_D}, {"CmbLineColor(2)", Qt::Key_N},
            {"CmbLineColor(3)", Qt::Key_R}};
        auto *control = child<QWidget>(&dialog, name);
        showTabOf(dialog, control);
        QTest::keyClick(&dialog, keys.value(name), Qt::AltModifier);
        QVERIFY(control->hasFocus());
    }
    static void typeInto(FrmGrOption &dialog, QLineEdit *box, const QString &text)
    {
        focusByAccessKey(dialog, box->objectName());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        TestSupport::TypeText(box, text);
    }

private slots:
    void opensWithTheDefaults()
    {
        AppSettings settings;
        FrmGrOption dialog(settings);
        open(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("グラフオプション"));
        auto *tabs = child<QTabWidget>(&dialog, "SSTab1");
        QCOMPARE(tabs->tabText(0), QStringLiteral("データシート(&S)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("グラフ線(&G)"));
        const QString widths[] = {"1", "2", "3", "3"};
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(widthBox(&dialog, i)->text(), widths[i - 1]);
        QCOMPARE(colorList(&dialog, 1)->currentText(), QStringLiteral("9 明るい青"));
        QCOMPARE(colorList(&dialog, 2)->currentText(), QStringLiteral("12 明るい赤"));
        QCOMPARE(colorList(&dialog, 3)->currentText(), QStringLiteral("12 明るい赤"));
        QVERIFY(!child<QCheckBox>(&dialog, "ChkA4Lock")->isChecked());
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(colorList(&dialog, i)->count(), 16);
            QVERIFY(!colorList(&dialog, i)->isEditable());
            QCOMPARE(colorList(&dialog, i)->itemText(15), QStringLiteral("15 明るい白"));
        }
    }

    void widthIsRoundedOnLeavingAndSavedOnOk_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("2.6") << 1 << "2.6"
                             << "3" << 3;
        QTest::newRow("half away from zero") << 2 << "2.5"
                                             << "3" << 3;
        QTest::newRow("zero is accepted") << 3 << "0"
                                          << "0" << 0;
        QTest::newRow("not a number") << 4 << "abc"
                                      << "abc" << 0;
        QTest::newRow("negative") << 1 << "-2"
                                  << "-2" << -2;
        QTest::newRow("full-width") << 3 << "－２．６"
                                    << "-3" << -3;
        QTest::newRow("beyond 16 bits is held") << 2 << "99999"
                                                << "99999" << 32767;
    }
    void widthIsRoundedOnLeavingAndSavedOnOk()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        AppSettings settings;
        FrmGrOption dialog(settings);
        open(dialog);
        typeInto(dialog, widthBox(&dialog, box), typed);
        QTest::keyClick(widthBox(&dialog, box), Qt::Key_Tab);
        QCOMPARE(widthBox(&dialog, box)->text(), shown);
        QCOMPARE(settings.LineWidth[box], AppSettings{}.LineWidth[box]);
        QTest::mouseClick(child<QPushButton>(&dialog, "CmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(settings.LineWidth[box]), stored);
    }

    void aZeroWidthIsSavedAndReplacedAtTheNextStart()
    {
        QTemporaryDir dir;
        Session session;
        session.AppFolder = dir.path() + QLatin1Char('/');
        FrmGrOption dialog(session.settings);
        open(dialog);
        typeInto(dialog, widthBox(&dialog, 2), "0");
        QTest::mouseClick(child<QPushButton>(&dialog, "CmdOK"), Qt::LeftButton);
        QCOMPARE(session.settings.LineWidth[2], int16_t(0));
        QVERIFY(WriteSettings(session));
        QString file;
        QVERIFY(ReadCp932File(session.AppFolder + SettingsFileName, &file));
        QVERIFY(file.contains(QStringLiteral("\r\nLineWidth2=0\r\n")));

        Session next;
        next.AppFolder = session.AppFolder;
        ReadSettingsText(next, SettingsFileText(next));
        QCOMPARE(next.settings.LineWidth[2], int16_t(0));
        ReplaceZeroPenWidths(next.settings);
        QCOMPARE(next.settings.LineWidth[2], int16_t(2));
    }

    void enterMovesInAFixedOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("width 1") << "TxbLineWidth(1)"
                                 << "TxbLineWidth(2)";
        QTest::newRow("width 2") << "TxbLineWidth(2)"
                                 << "TxbLineWidth(3)";
        QTest::newRow("width 3") << "TxbLineWidth(3)"
                                 << "TxbLineWidth(1)";
        QTest::newRow("width 4") << "TxbLineWidth(4)"
                                 << "CmbLineColor(1)";
        QTest::newRow("colour 1") << "CmbLineColor(1)"
                                  << "CmbLineColor(2)";
        QTest::newRow("colour 2") << "CmbLineColor(2)"
                                  << "CmbLineColor(3)";
        QTest::newRow("colour 3") << "CmbLineColor(3)"
                                  << "TxbLineWidth(4)";
    }
    void enterMovesInAFixedOrder()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        AppSettings settings;
        FrmGrOption dialog(settings);
        open(dialog);
        focusByAccessKey(dialog, from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible()); // Enter is swallowed, not taken by a button
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dialog, to));
    }

    void enteringAWidthBoxSelectsItsText()
    {
        AppSettings settings;
        FrmGrOption dialog(settings);
        open(dialog);
        widthBox(&dialog, 2)->setText("12");
        QTest::mouseClick(widthBox(&dialog, 2), Qt::LeftButton);
        QTRY_COMPARE(widthBox(&dialog, 2)->selectedText(), QStringLiteral("12"));
    }

    void okWritesColoursAndTheA4Lock()
    {
        AppSettings settings;
        FrmGrOption dialog(settings);
        open(dialog);
        QTest::mouseClick(child<QCheckBox>(&dialog, "ChkA4Lock"), Qt::LeftButton);
        focusByAccessKey(dialog, "CmbLineColor(1)");
        QTest::keyClick(colorList(&dialog, 1), Qt::Key_Down);
        QCOMPARE(colorList(&dialog, 1)->currentText(), QStringLiteral("10 明るい緑"));
        focusByAccessKey(dialog, "CmbLineColor(3)");
        QTest::keyClick(colorList(&dialog, 3), Qt::Key_Home);
        QCOMPARE(settings.GraphColor[1], int16_t(9));
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier); // the button clicks a moment later
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.A4Locked, int16_t(1));
        QCOMPARE(settings.GraphColor[1], int16_t(10));
        QCOMPARE(settings.GraphColor[2], int16_t(12));
        QCOMPARE(settings.GraphColor[3], int16_t(0));
    }

    void cancelKeepsTheOldValues()
    {
        AppSettings settings;
        settings.LineWidth[3] = 5;
        settings.GraphColor[2] = 4;
        const AppSettings before = settings;
        {
            FrmGrOption dialog(settings);
            open(dialog);
            typeInto(dialog, widthBox(&dialog, 3), "7");
            QTest::mouseClick(child<QCheckBox>(&dialog, "ChkA4Lock"), Qt::LeftButton);
            focusByAccessKey(dialog, "CmbLineColor(2)");
            QTest::keyClick(colorList(&dialog, 2), Qt::Key_Down);
            QTest::mouseClick(child<QPushButton>(&dialog, "CmdCancel"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(settings.LineWidth, before.LineWidth);
        QCOMPARE(settings.GraphColor, before.GraphColor);
        QCOMPARE(settings.A4Locked, before.A4Locked);
        FrmGrOption again(settings);
        open(again);
        QCOMPARE(widthBox(&again, 3)->text(), QStringLiteral("5"));
        QCOMPARE(colorList(&again, 2)->currentText(), QStringLiteral("4 赤"));
        QVERIFY(!child<QCheckBox>(&again, "ChkA4Lock")->isChecked());
    }
};

QTEST_MAIN(TestGraphOptions)
#include "tst_graphoptions.moc"
