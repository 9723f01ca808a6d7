// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form's rules on the form alone: what a change of one box or mark does to the record, to
// the other boxes and to Modified.
#include "core/entryform.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A record field by name ("DepthTop", "RecIgnore[4]") in the form the table writes it.
QString recordField(const TestRecord &r, const QString &name)
{
    const qsizetype open = name.indexOf(u'[');
    const QString base = name.left(open);
    const size_t i = open < 0 ? 0 : name.mid(open + 1, name.size() - open - 2).toULong();
    const auto number = [](double v) { return QString::number(v, 'g', 7); };
    if (base == u"SurveyName") return r.SurveyName;
    if (base == u"BoreholeNo") return r.BoreholeNo;
    if (base == u"Notes") return r.Notes;
    if (base == u"DepthTop") return number(r.DepthTop);
    if (base == u"DepthBottom") return number(r.DepthBottom);
    if (base == u"InitialLevel") return number(r.InitialLevel);
    if (base == u"StableLevel") return number(r.StableLevel);
    if (base == u"FitPoints") return number(r.FitPoints);
    if (base == u"TestKind") return number(r.TestKind);
    if (base == u"Method") return number(r.Method);
    if (base == u"DefaultMethod") return number(r.DefaultMethod);
    if (base == u"RateTime") return number(r.RateTime[i]);
    if (base == u"RateVolume") return number(r.RateVolume[i]);
    if (base == u"RecTime") return number(r.RecTime[i]);
    if (base == u"RecLevel") return number(r.RecLevel[i]);
    if (base == u"RecIgnore") return number(r.RecIgnore[i]);
    return QStringLiteral("no such field");
}

// A control of the form by name as the table writes it: a box's text, "on"/"off" for a mark, a start
// label's caption.
QString shown(const EntryForm &form, const QString &name)
{
    if (name.startsWith(u"Label9(")) return form.startLabel(name.mid(7, name.size() - 8).toInt());
    const auto key = EntryKeyOfControl(name);
    if (!key) return QStringLiteral("no such control");
    if (key->isText()) return form.text(*key);
    return form.isChecked(*key) ? QStringLiteral("on") : QStringLiteral("off");
}

// "name=value": a box's text, or "on"/"off" for a mark.
void apply(EntryForm &form, const QString &assignment)
{
    const qsizetype eq = assignment.indexOf(u'=');
    const QString name = assignment.left(eq), value = assignment.mid(eq + 1);
    const auto key = EntryKeyOfControl(name);
    QVERIFY2(key, qPrintable(name));
    if (key->isText())
        form.setText(*key, value);
    else
        form.setChecked(*key, value == u"on");
}

} // namespace

class TestEntryForm : public QObject
{
    Q_OBJECT

private slots:
    void controlNames_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"TxtKenmei", "bvno", "dept(0)", "dept(1)", "prewl(0)", "prewl(1)", "t1(1)", "q1(8)", "t2(0)",
              "wl2(29)", "TxtKinji", "TxtKiji", "ChkNoUse(17)", "Option1", "Option2", "OptSiki(1)", "Check1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void controlNames()
    {
        QFETCH(QString, name);
        const auto key = EntryKeyOfControl(name);
        QVERIFY(key);
        QCOMPARE(EntryControlName(*key), name);
    }

    void notControls()
    {
        for (const char *name :
             {"t1(0)", "t1(9)", "t2(30)", "wl2(-1)", "dept(2)", "OptSiki(2)", "Label9(1)", ""})
            QVERIFY2(!EntryKeyOfControl(QString::fromLatin1(name)), name);
        QVERIFY(EntryControlName(EntryKey::rateTime(0)).isEmpty());
    }

    // Each row: the boxes and marks set first (then Modified is cleared), one action on one control,
    // and what the record, the other controls and Modified then hold.
    void rules_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("action"); // set, set+leave, leave, enter, Enter, check, uncheck
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<int>("modified");

        const QStringList none;
        QTest::newRow("survey name") << none << "set"
                                     << "TxtKenmei"
                                     << "第二調査" << QStringList{"SurveyName=第二調査"} << none << 1;
        QTest::newRow("double quote")
            << none << "set"
            << "bvno"
            << "B\"1" << QStringList{"BoreholeNo=B”1"} << QStringList{"bvno=B”1"} << 1;
        QTest::newRow("depth as typed")
            << none << "set"
            << "dept(0)"
            << "2.345" << QStringList{"DepthTop=2.345"} << QStringList{"dept(0)=2.345"} << 1;
        QTest::newRow("depth left") << none << "set+leave"
                                    << "dept(0)"
                                    << "2.345" << QStringList{"DepthTop=2.35"} << QStringList{"dept(0)=2.35"}
                                    << 1;
        QTest::newRow("bottom") << none << "set+leave"
                                << "dept(1)"
                                << "5" << QStringList{"DepthBottom=5", "DepthTop=0"}
                                << QStringList{"dept(1)=5.00"} << 1;
        QTest::newRow("initial level")
            << none << "set"
            << "prewl(0)"
            << "1.2" << QStringList{"InitialLevel=1.2", "StableLevel=0"} << QStringList{"wl2(0)="} << 1;
        QTest::newRow("stable level") << none << "set"
                                      << "prewl(1)"
                                      << "4.5" << QStringList{"StableLevel=4.5", "RecLevel[0]=4.5"}
                                      << QStringList{"wl2(0)=4.500", "prewl(1)=4.5"} << 1;
        QTest::newRow("stable level keeps its digits in row 0")
            << none << "set"
            << "prewl(1)"
            << "4.5678" << QStringList{"StableLevel=4.5678", "RecLevel[0]=4.5678"}
            << QStringList{"wl2(0)=4.568"} << 1;
        QTest::newRow("stable level left") << none << "set+leave"
                                           << "prewl(1)"
                                           << "4.5678" << QStringList{"StableLevel=4.57", "RecLevel[0]=4.57"}
                                           << QStringList{"prewl(1)=4.57", "wl2(0)=4.570"} << 1;
        QTest::newRow("row 0 level alone")
            << none << "set"
            << "wl2(0)"
            << "3" << QStringList{"RecLevel[0]=3", "StableLevel=0"} << none << 1;
        QTest::newRow("rate time and its start label")
            << none << "set+leave"
            << "t1(2)"
            << "7.45" << QStringList{"RateTime[2]=7.5"}
            << QStringList{"t1(2)=7.5", "Label9(2)=8 ～", "Label9(1)=　～"} << 1;
        QTest::newRow("emptied rate time")
            << QStringList{"t1(2)=7.5"} << "set+leave"
            << "t1(2)"
            << "" << QStringList{"RateTime[2]=0"} << QStringList{"Label9(2)= ～"} << 1;
        QTest::newRow("last rate time has no next label")
            << none << "set+leave"
            << "t1(8)"
            << "40" << QStringList{"RateTime[8]=40"} << QStringList{"t1(8)=40.0", "Label9(7)=　～"} << 1;
        QTest::newRow("volume") << none << "set+leave"
                                << "q1(1)"
                                << "12.3456" << QStringList{"RateVolume[1]=12.346"}
                                << QStringList{"q1(1)=12.346"} << 1;
        QTest::newRow("empty volume empties the time")
            << QStringList{"t1(3)=20.0"} << "leave"
            << "q1(3)"
            << "" << QStringList{"RateTime[3]=0"} << QStringList{"t1(3)=", "Label9(3)= ～"} << 1;
        QTest::newRow("leaving a masked box unchanged") << QStringList{"dept(0)=2.00"} << "leave"
                                                        << "dept(0)"
                                                        << "" << QStringList{"DepthTop=2"} << none << 0;
        QTest::newRow("leaving an empty volume with an empty time")
            << none << "leave"
            << "q1(4)"
            << "" << none << QStringList{"t1(4)="} << 0;
        QTest::newRow("recovery time with blanks")
            << none << "set+leave"
            << "t2(4)"
            << " 1 .5" << QStringList{"RecTime[4]=1.5"} << QStringList{"t2(4)=1.50"} << 1;
        QTest::newRow("not a number stays")
            << none << "set+leave"
            << "t2(5)"
            << "abc" << QStringList{"RecTime[5]=0"} << QStringList{"t2(5)=abc"} << 1;
        QTest::newRow("negative half")
            << none << "set+leave"
            << "wl2(3)"
            << "-1.2345" << QStringList{"RecLevel[3]=-1.235"} << QStringList{"wl2(3)=-1.235"} << 1;
        QTest::newRow("fit points have no mask")
            << none << "set+leave"
            << "TxtKinji"
            << "4.6" << QStringList{"FitPoints=4.6"} << QStringList{"TxtKinji=4.6"} << 1;
        QTest::newRow("notes") << none << "set"
                               << "TxtKiji"
                               << "一行目\r\n二行目\r三行目"
                               << QStringList{"Notes=一行目\r\n二行目\r\n三行目"}
                               << QStringList{"TxtKiji=一行目\n二行目\n三行目"} << 0;
        QTest::newRow("entering the notes") << none << "enter"
                                            << "TxtKiji"
                                            << "" << none << none << 1;
        QTest::newRow("entering a box") << QStringList{"dept(0)=2.345"} << "enter"
                                        << "dept(0)"
                                        << "" << QStringList{"DepthTop=2.345"} << none << 0;
        QTest::newRow("Enter proposes the next time")
            << QStringList{"t1(1)=5.0", "t1(2)=10.0"} << "Enter"
            << "q1(2)"
            << "" << QStringList{"RateTime[3]=15"} << QStringList{"t1(3)= 15"} << 1;
        QTest::newRow("Enter leaves a filled time")
            << QStringList{"t1(1)=5.0", "t1(2)=12.0"} << "Enter"
            << "q1(1)"
            << "" << QStringList{"RateTime[2]=12"} << QStringList{"t1(2)=12.0"} << 0;
        QTest::newRow("Enter in the last volume") << QStringList{"t1(8)=5.0"} << "Enter"
                                                  << "q1(8)"
                                                  << "" << none << QStringList{"t2(1)="} << 0;
        QTest::newRow("ignore a filled reading")
            << QStringList{"t2(4)=3.00", "wl2(4)=2.000"} << "check"
            << "ChkNoUse(4)"
            << "" << QStringList{"RecIgnore[4]=1"} << QStringList{"ChkNoUse(4)=on"} << 1;
        QTest::newRow("ignore a reading without level")
            << QStringList{"t2(4)=3.00"} << "check"
            << "ChkNoUse(4)"
            << "" << QStringList{"RecIgnore[4]=0"} << QStringList{"ChkNoUse(4)=off"} << 0;
        QTest::newRow("use a reading again")
            << QStringList{"t2(4)=3.00", "wl2(4)=2.000", "ChkNoUse(4)=on"} << "uncheck"
            << "ChkNoUse(4)"
            << "" << QStringList{"RecIgnore[4]=0"} << QStringList{"ChkNoUse(4)=off"} << 1;
        QTest::newRow("a mark stays when its row is emptied")
            << QStringList{"t2(4)=3.00", "wl2(4)=2.000", "ChkNoUse(4)=on"} << "set"
            << "wl2(4)"
            << "" << QStringList{"RecIgnore[4]=1"} << QStringList{"ChkNoUse(4)=on"} << 1;
        QTest::newRow("analysis impossible")
            << QStringList{"TxtKinji=6"} << "check"
            << "Check1"
            << "" << QStringList{"FitPoints=999"} << QStringList{"TxtKinji=6", "Check1=on"} << 1;
        QTest::newRow("cleared over 999")
            << QStringList{"TxtKinji=999", "Check1=on"} << "uncheck"
            << "Check1"
            << "" << QStringList{"FitPoints=4"} << QStringList{"TxtKinji=4"} << 1;
        QTest::newRow("cleared takes the box")
            << QStringList{"TxtKinji=12", "Check1=on"} << "uncheck"
            << "Check1"
            << "" << QStringList{"FitPoints=12"} << QStringList{"TxtKinji=12"} << 1;
        QTest::newRow("injection") << none << "check"
                                   << "Option2"
                                   << "" << QStringList{"TestKind=1"}
                                   << QStringList{"Option1=off", "Option2=on"} << 1;
        QTest::newRow("the chosen kind again")
            << none << "check"
            << "Option1"
            << "" << QStringList{"TestKind=0"} << QStringList{"Option1=on"} << 0;
        QTest::newRow("Jacob") << none << "check"
                               << "OptSiki(1)"
                               << "" << QStringList{"Method=1", "DefaultMethod=1"}
                               << QStringList{"OptSiki(0)=off", "OptSiki(1)=on"} << 1;
    }
    void rules()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, controls);
        QFETCH(int, modified);

        TestRecord record;
        ResetTestRecordAtStartUp(record, 0);
        DocumentState document;
        EntryForm form(record, document);
        for (const QString &b : before)
            apply(form, b);
        document.Modified = 0;

        const auto key = EntryKeyOfControl(name);
        QVERIFY(key);
        if (action.startsWith(u"set")) form.setText(*key, text);
        if (action.endsWith(u"leave")) form.leave(*key);
        if (action == u"enter") form.enter(*key);
        if (action == u"Enter") form.proposeNextRateTime(key->row);
        if (action == u"check" || action == u"uncheck") form.setChecked(*key, action == u"check");

        for (const QString &f : fields) {
            const qsizetype eq = f.indexOf(u'=');
            QCOMPARE(recordField(record, f.left(eq)), f.mid(eq + 1));
        }
        for (const QString &c : controls) {
            const qsizetype eq = c.indexOf(u'=');
            QCOMPARE(shown(form, c.left(eq)), c.mid(eq + 1));
        }
        QCOMPARE(document.Modified, int16_t(modified));
    }

    // The form as it is built; building it writes nothing into the record.
    void asBuilt()
    {
        TestRecord record;
        record.FitPoints = 7;
        DocumentState document;
        EntryForm form(record, document);
        QCOMPARE(form.text("t2(0)"), QString("0.00"));
        QCOMPARE(form.text("TxtKinji"), QString("4"));
        QCOMPARE(form.text("wl2(0)"), QString());
        QCOMPARE(form.startLabel(0), QString("0 ～"));
        QCOMPARE(form.startLabel(1), QString("　～"));
        QVERIFY(form.isChecked({EntryField::TestKind, 0}) && form.isChecked({EntryField::Method, 0}));
        QVERIFY(form.fitPointsEnabled() && !form.rowButtonsEnabled());
        QCOMPARE(record.FitPoints, 7.0f);
        QCOMPARE(document.Modified, int16_t(0));
    }

    // A view shows what the form changed: every change is reported once, a set of the same text not.
    void changesAreReported()
    {
        TestRecord record;
        DocumentState document;
        EntryForm form(record, document);
        QSignalSpy texts(&form, &EntryForm::textChanged);
        QSignalSpy enabled(&form, &EntryForm::fitPointsEnabledChanged);
        form.setText(QStringLiteral("prewl(1)"), QStringLiteral("2"));
        QCOMPARE(texts.size(), 2); // wl2(0) follows
        // A file read over the record between two equal texts: the set still stores the box's value.
        record.StableLevel = 2.004f;
        form.setText(QStringLiteral("prewl(1)"), QStringLiteral("2"));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(record.StableLevel, 2.0f);
        form.setAnalysisImpossible(true);
        form.setAnalysisImpossible(true);
        QCOMPARE(enabled.size(), 1);
        QVERIFY(!form.fitPointsEnabled());
    }

    void recoveryRowButtons()
    {
        TestRecord record;
        DocumentState document;
        EntryForm form(record, document);
        form.presetRecoveryTimes();
        QCOMPARE(form.text("t2(1)"), QString("0.50"));
        QCOMPARE(form.text("t2(25)"), QString("80.00"));
        QCOMPARE(form.text("t2(26)"), QString());
        QCOMPARE(record.RecTime[25], 80.0f);
        QCOMPARE(document.Modified, int16_t(1));
        for (int i = 1; i <= 6; ++i)
            form.setText(EntryKey::recLevel(i), QString::number(i));
        form.setIgnored(5, true);

        form.enter(EntryKey::recLevel(4));
        QVERIFY(form.rowButtonsEnabled());
        QCOMPARE(form.currentRecoveryRow(), 4);
        QVERIFY(form.insertRecoveryRow());
        QCOMPARE(form.text("t2(4)"), QString());
        QCOMPARE(form.text("wl2(5)"), QString("4"));
        QCOMPARE(form.text("t2(26)"), QString("80.00"));
        QCOMPARE(record.RecLevel[7], 6.0f);
        // The mark went with its reading (level 5, now in row 6).
        QVERIFY(!form.ignored(5));
        QVERIFY(form.ignored(6));
        QCOMPARE(record.RecIgnore[5], int16_t(0));
        QCOMPARE(record.RecIgnore[6], int16_t(1));

        form.enter(EntryKey::recTime(2));
        form.deleteRecoveryRow();
        QCOMPARE(form.text("wl2(2)"), QString("3"));
        QCOMPARE(form.text("wl2(3)"), QString());
        QCOMPARE(form.text("t2(29)"), QString());
        QCOMPARE(record.RecLevel[4], 4.0f);
        QVERIFY(form.ignored(5) && !form.ignored(6));
        QCOMPARE(record.RecIgnore[5], int16_t(1));
        QCOMPARE(record.RecIgnore[6], int16_t(0));

        // Deleting a marked reading takes its mark along.
        form.enter(EntryKey::recLevel(5));
        form.deleteRecoveryRow();
        QCOMPARE(form.text("wl2(5)"), QString("6"));
        for (int i = 0; i < WindowRecoveryRows; ++i)
            QVERIFY2(!form.ignored(i) && record.RecIgnore[static_cast<size_t>(i)] == 0,
                     qPrintable(QString::number(i)));

        // A reading in the last row would be pushed out of the form: insert refuses and changes nothing.
        form.setText("wl2(29)", "9.9");
        form.enter(EntryKey::recTime(1));
        const EntryForm::State before = form.state();
        QVERIFY(!form.insertRecoveryRow());
        QCOMPARE(form.state().recLevel, before.recLevel);
        QCOMPARE(form.state().recTime, before.recTime);

        form.enter({EntryField::DepthTop, 0});
        QVERIFY(!form.rowButtonsEnabled());
        QCOMPARE(form.currentRecoveryRow(), 1);
    }

    // A held form put back: every box, mark, label and button state as held, each difference reported
    // once, and no change rule run (the record and Modified are the caller's to put back).
    void restoreTellsWhatDiffers()
    {
        TestRecord record;
        DocumentState document;
        EntryForm form(record, document);
        form.setText("wl2(3)", "1.5");
        form.setText("t2(3)", "2");
        form.setIgnored(3, true);
        form.leave(EntryKey::rateTime(1));
        const EntryForm::State held = form.state();

        form.setText("t1(1)", "12");
        form.leave(EntryKey::rateTime(1));
        form.setText("wl2(3)", "");
        form.setAnalysisImpossible(true);
        form.enter(EntryKey::recTime(7));
        const TestRecord changed = record;
        document.Modified = 0;
        QSignalSpy texts(&form, &EntryForm::textChanged);
        QSignalSpy marks(&form, &EntryForm::checkedChanged);
        QSignalSpy labels(&form, &EntryForm::startLabelChanged);
        QSignalSpy enabled(&form, &EntryForm::fitPointsEnabledChanged);
        QSignalSpy buttons(&form, &EntryForm::rowButtonsEnabledChanged);
        form.restore(held);
        QCOMPARE(texts.size(), 2); // t1(1), wl2(3)
        QCOMPARE(form.text("t1(1)"), QString());
        QCOMPARE(form.text("wl2(3)"), QString("1.5"));
        QCOMPARE(marks.size(), 1); // Check1: the ignore mark stayed while its level was emptied
        QVERIFY(form.ignored(3) && !form.analysisImpossible());
        QCOMPARE(labels.size(), 1);
        QCOMPARE(form.startLabel(1), held.startLabels[1]);
        QCOMPARE(enabled.size(), 1);
        QCOMPARE(buttons.size(), 1);
        QVERIFY(!form.rowButtonsEnabled());
        QCOMPARE(record.RateTime[1], changed.RateTime[1]);
        QCOMPARE(record.FitPoints, changed.FitPoints);
        QCOMPARE(document.Modified, int16_t(0));
        form.restore(held);
        QCOMPARE(texts.size(), 2);
    }

    // Which boxes hold text decides the row counts, whatever the other boxes hold.
    void fill()
    {
        TestRecord record;
        DocumentState document;
        EntryForm form(record, document);
        form.setText("q1(1)", "1");
        form.setText("q1(2)", "1");
        form.setText("t1(3)", "15");
        form.setText("q1(5)", "1");
        form.setText("wl2(1)", "2");
        form.setText("t2(2)", "1");
        const WindowFill f = form.fill();
        QVERIFY(f.rateVolumeFilled[1] && f.rateVolumeFilled[2] && !f.rateVolumeFilled[3]);
        QVERIFY(f.rateVolumeFilled[5]);
        QVERIFY(f.recoveryLevelFilled[1] && !f.recoveryLevelFilled[2]);
        AnalysisResult a;
        DeriveFromWindow(record, a, f);
        QCOMPARE(record.RateRowCount, 2);
        QCOMPARE(record.RecRowCount, 1);
    }
};

QTEST_GUILESS_MAIN(TestEntryForm)
#include "tst_entryform.moc"
