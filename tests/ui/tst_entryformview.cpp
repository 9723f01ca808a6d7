// SPDX-License-Identifier: GPL-3.0-or-later
// The main window shows what the entry form holds: the same test files opened in the window and shown
// by the form alone leave the same boxes, marks, labels and record, and so does a new test after them.
#include "core/entryform.h"
#include "core/testfile.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

void compareForm(const Hytest &window, const EntryForm &form)
{
    constexpr EntryField fields[] = {
        EntryField::SurveyName,  EntryField::BoreholeNo,   EntryField::DepthTop,
        EntryField::DepthBottom, EntryField::InitialLevel, EntryField::StableLevel,
        EntryField::RateTime,    EntryField::RateVolume,   EntryField::RecTime,
        EntryField::RecLevel,    EntryField::FitPoints,    EntryField::Ignore,
        EntryField::TestKind,    EntryField::Method,       EntryField::AnalysisImpossible};
    for (EntryField f : fields) {
        for (int row = 0; row < WindowRecoveryRows; ++row) {
            const EntryKey key{f, row};
            if (!key.isValid()) continue;
            const QString name = EntryControlName(key);
            if (key.isText()) {
                const auto *box = window.findChild<QLineEdit *>(name);
                QVERIFY2(box, qPrintable(name));
                QCOMPARE(box->text(), form.text(key));
            } else {
                const auto *mark = window.findChild<QAbstractButton *>(name);
                QVERIFY2(mark, qPrintable(name));
                QCOMPARE(mark->isChecked(), form.isChecked(key));
            }
        }
    }
    QCOMPARE(window.findChild<QPlainTextEdit *>("TxtKiji")->toPlainText(), form.text({EntryField::Notes, 0}));
    QCOMPARE(window.findChild<QLineEdit *>("TxtKinji")->isEnabled(), form.fitPointsEnabled());
    for (int i = 0; i < WindowRateRows; ++i)
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label9(%1)").arg(i))->text(), form.startLabel(i));
}

void compareRecords(const TestRecord &a, const TestRecord &b)
{
    QCOMPARE(a.SurveyName, b.SurveyName);
    QCOMPARE(a.BoreholeNo, b.BoreholeNo);
    QCOMPARE(a.Notes, b.Notes);
    QCOMPARE(a.DepthTop, b.DepthTop);
    QCOMPARE(a.DepthBottom, b.DepthBottom);
    QCOMPARE(a.InitialLevel, b.InitialLevel);
    QCOMPARE(a.StableLevel, b.StableLevel);
    QCOMPARE(a.TestKind, b.TestKind);
    QCOMPARE(a.Method, b.Method);
    QCOMPARE(a.DefaultMethod, b.DefaultMethod);
    QCOMPARE(a.FitPoints, b.FitPoints);
    QVERIFY(a.RateTime == b.RateTime);
    QVERIFY(a.RateVolume == b.RateVolume);
    QVERIFY(a.RecTime == b.RecTime);
    QVERIFY(a.RecLevel == b.RecLevel);
    QVERIFY(a.RecIgnore == b.RecIgnore);
}

} // namespace

class TestEntryFormView : public QObject
{
    Q_OBJECT

private slots:
    void openedAndNewTestsMatch()
    {
        Session session;
        ResetTestRecordAtStartUp(session.test, 0);
        ScriptedDialogs dialogs;
        EntryForm shown(session.test, session.document);
        Hytest window(session, shown, dialogs);
        window.startUp();

        TestRecord record;
        ResetTestRecordAtStartUp(record, 0);
        DocumentState document;
        EntryForm form(record, document);
        form.showStartUp();
        compareForm(window, form);
        compareRecords(session.test, record);

        // Beside the examples: a test the window cannot show whole (more rows than it has, marks beyond
        // them), analysis impossible, then fit points 0.
        QTemporaryDir dir;
        TestRecord odd = TestSupport::HeadedTest(1, {.borehole = QStringLiteral("B-9"),
                                                     .depthTop = 3.005f,
                                                     .depthBottom = 4.0f,
                                                     .stableLevel = 2.0004f,
                                                     .notes = QStringLiteral("一行目\r\n二行目")});
        odd.TestKind = 1;
        odd.FitPoints = AnalysisImpossible;
        odd.RateRowCount = 10;
        for (int i = 1; i <= 10; ++i) {
            odd.RateTime[static_cast<size_t>(i)] = 2.25f * static_cast<float>(i);
            odd.RateVolume[static_cast<size_t>(i)] = 1.0005f;
        }
        odd.RecRowCount = 35;
        for (int i = 1; i <= 35; ++i) {
            odd.RecTime[static_cast<size_t>(i)] = 0.125f * static_cast<float>(i);
            odd.RecLevel[static_cast<size_t>(i)] = 1.5f - 0.0125f * static_cast<float>(i);
        }
        odd.RecIgnore[3] = odd.RecIgnore[31] = 1;
        const QString oddPath = dir.filePath(QStringLiteral("odd.HYT"));
        QVERIFY(WriteTestFile(oddPath, odd));
        // The second test shows the same depth and stable level texts as the first, from other values:
        // the boxes' texts do not change, and still the record must take the values as shown.
        odd.FitPoints = 0;
        odd.Method = 0;
        odd.DepthTop = FormatMask(3.005f, Mask::D2).toFloat() + 0.004f;
        odd.StableLevel = FormatMask(2.0004f, Mask::D2).toFloat() + 0.004f;
        for (int i = 1; i <= 10; ++i) {
            odd.RateTime[static_cast<size_t>(i)] = 2.5f * static_cast<float>(i);
            odd.RateVolume[static_cast<size_t>(i)] = 1.25f;
        }
        for (int i = 1; i <= 35; ++i) {
            odd.RecTime[static_cast<size_t>(i)] = 0.25f * static_cast<float>(i);
            odd.RecLevel[static_cast<size_t>(i)] = 1.5f - 0.02f * static_cast<float>(i);
        }
        const QString zeroPath = dir.filePath(QStringLiteral("zero.HYT"));
        QVERIFY(WriteTestFile(zeroPath, odd));

        QStringList files{oddPath, zeroPath};
        for (const QString &folder :
             {QStringLiteral(HYTRACE_EXAMPLES_DIR), QStringLiteral(HYTRACE_TEST_DATA_DIR)})
            for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.HYT")}, QDir::Files))
                files << f.filePath();
        QVERIFY(files.size() >= 12);
        for (qsizetype n = 0; n < files.size(); ++n) {
            const QString &path = files[n];
            if (session.document.Modified == 1) dialogs.press(QMessageBox::No);
            dialogs.choose(path);
            // A file with more rows than the form holds is shown with a notice of the rows left out.
            TestRecord read;
            QVERIFY(ReadTestFile(path, read).ok);
            const bool rowsLeftOut =
                read.RateRowCount > WindowRateRows || read.RecRowCount > WindowRecoveryRows - 1;
            if (rowsLeftOut) dialogs.press(QMessageBox::Ok);
            window.openTest();
            if (rowsLeftOut) {
                const ScriptedDialogs::Asked &notice = dialogs.asked.back();
                QCOMPARE(notice.kind, ScriptedDialogs::Asked::Message);
                QVERIFY2(notice.text.contains(QStringLiteral("揚（注）水量 10 行のうち 8 行")) &&
                             notice.text.contains(QStringLiteral("回復水位 35 行のうち 29 行")),
                         qPrintable(notice.text));
            }
            QCOMPARE(session.document.DocumentPath, path);
            QVERIFY(ReadTestFile(path, record).ok);
            form.showRecord();
            compareForm(window, form);
            compareRecords(session.test, record);
            // The record holds the values the boxes show, also where a file showed the same text as the
            // one before from another value.
            const auto shownValue = [&window](const char *name) {
                return static_cast<float>(
                    NumberOfBox(window.findChild<QLineEdit *>(QLatin1String(name))->text()));
            };
            QCOMPARE(session.test.DepthTop, shownValue("dept(0)"));
            QCOMPARE(session.test.StableLevel, shownValue("prewl(1)"));
            QCOMPARE(session.test.RecLevel[0], shownValue("wl2(0)"));

            if (n % 2 == 0) continue; // the next file opens over this one
            window.clearTest();
            form.clearTest();
            compareForm(window, form);
            compareRecords(session.test, record);
        }
        QCOMPARE(dialogs.unanswered, 0);
    }
};

QTEST_MAIN(TestEntryFormView)
#include "tst_entryformview.moc"
