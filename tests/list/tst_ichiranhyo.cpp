// SPDX-License-Identifier: GPL-3.0-or-later
// The result list window driven by real key and mouse events, with its dialogs answered in advance.
#include "cli/listcommand.h"
#include "core/session.h"
#include "core/textfile.h"
#include "list/ichiranhyo.h"
#include "strata/stratumfile.h"
#include "tests/list/fixtures.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/common/inputmethod.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <cstdio>

using namespace ListFixtures;

namespace {
// The proposed names of the save dialogs asked, in order.
QStringList proposedNames(const ScriptedDialogs &dialogs)
{
    QStringList names;
    for (const ScriptedDialogs::Asked &a : dialogs.asked)
        if (a.kind == ScriptedDialogs::Asked::Save) names << a.text;
    return names;
}

QStringList messages(const ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const ScriptedDialogs::Asked &a : dialogs.asked)
        if (a.kind == ScriptedDialogs::Asked::Message) texts << a.text;
    return texts;
}

using TestSupport::FileBytes;

// Whether the box was painted showing a text that ends in "/" before the first dialog was asked:
// while the run still held the thread, before the window's event loop could paint it.
class SlashPaintedDuringRun : public QObject
{
public:
    SlashPaintedDuringRun(QLineEdit *box, const ScriptedDialogs &dialogs) : box_(box), dialogs_(dialogs)
    {
        box_->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box_ && event->type() == QEvent::Paint && box_->text().endsWith(u'/') &&
            dialogs_.asked.empty())
            seen = true;
        return false;
    }

private:
    QLineEdit *box_;
    const ScriptedDialogs &dialogs_;
};
} // namespace

class TestIchiranHyo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstOpening();
    void browseTestFile_data();
    void browseTestFile();
    void browseFollowsTheCurrentRow();
    void browseStratumFile();
    void enterMovesOn_data();
    void enterMovesOn();
    void titleSwitchesTheInputMethod();
    void clearKeepsTheEvaluatedSelection();
    void folderSlashShownDuringTheRun_data();
    void folderSlashShownDuringTheRun();
    void openingAnOpenWindowKeepsWhatWasTyped();
    void windowAndCommandLineWriteTheSameFiles();
    void fileThatCannotBeCreated();
    void namesThatAreNotUtf8();
    void savingOverAFileAsksFirst_data();
    void savingOverAFileAsksFirst();
    void printedListAfterTellingWhatWasLeftOut();

private:
    template <typename T> T *child(const QString &name)
    {
        return TestSupport::Control<T>(window.get(), name);
    }
    QLineEdit *box(const char *name, int row)
    {
        return child<QLineEdit>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row));
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

    std::unique_ptr<QTemporaryDir> app;
    Session session;
    StrataState strata;
    ListState list;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<IchiranHyo> window;
};

void TestIchiranHyo::init()
{
    app = std::make_unique<QTemporaryDir>();
    session = Session{};
    session.AppFolder = app->path(); // no trailing "/": the window supplies it
    session.OwnerLine = DefaultOwnerLine;
    strata = StrataState{};
    list = ListState{};
    window.reset();
    dialogs = std::make_unique<ScriptedDialogs>();
    window = std::make_unique<IchiranHyo>(session, strata, list, *dialogs);
    window->openList();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestIchiranHyo::cleanup()
{
    window.reset();
}

void TestIchiranHyo::firstOpening()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("試験結果一覧表"));
    QCOMPARE(session.AppFolder, app->path() + u'/');
    for (int r = 0; r < ListRowCount; ++r)
        for (const char *name : {"Text1", "Text2", "Text3"})
            QVERIFY(box(name, r)->text().isEmpty());
    QCOMPARE(child<QLineEdit>(QStringLiteral("TxtHyodai"))->text(),
             QStringLiteral("表　　簡易揚水試験結果一覧"));
    QCOMPARE(child<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral(" 印刷待機中"));
    QCOMPARE(QApplication::focusWidget(), box("Text1", 0));
    QVERIFY(child<QRadioButton>(QStringLiteral("Opt1(0)"))->isChecked());
    QVERIFY(child<QPushButton>(QStringLiteral("CmdSlct(0)"))->isEnabled());
    QVERIFY(!child<QPushButton>(QStringLiteral("CmdSlct(1)"))->isEnabled());
    QVERIFY(child<QRadioButton>(QStringLiteral("OptKExp(0)"))->isChecked());
}

void TestIchiranHyo::browseTestFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stem");
    QTest::newRow("a numbered test file")
        << QStringLiteral("/D/data/BH1-07.HYT") << QStringLiteral("/D/data/") << QStringLiteral("BH1-");
    QTest::newRow("a name of five characters")
        << QStringLiteral("/D/data/A.HYT") << QStringLiteral("old/") << QStringLiteral("OLD-");
    QTest::newRow("cancel") << QString() << QStringLiteral("old/") << QStringLiteral("OLD-");
}

void TestIchiranHyo::browseTestFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    QFETCH(QString, stem);
    box("Text1", 2)->setText(QStringLiteral("old/"));
    box("Text2", 2)->setText(QStringLiteral("OLD-"));
    click(box("Text1", 2));
    QVERIFY(child<QRadioButton>(QStringLiteral("Opt1(2)"))->isChecked());
    if (chosen.isEmpty())
        dialogs->cancel();
    else
        dialogs->choose(chosen);
    click(child<QPushButton>(QStringLiteral("CmdSlct(0)")));
    QCOMPARE(dialogs->asked.back().filters, QStringList({QStringLiteral("揚水試験ファイル (*.HYT)"),
                                                         QStringLiteral("すべてのファイル (*.*)")}));
    QCOMPARE(box("Text1", 2)->text(), folder);
    QCOMPARE(box("Text2", 2)->text(), stem);
    if (!chosen.isEmpty() && stem != u"OLD-") QCOMPARE(QApplication::focusWidget(), box("Text2", 2));
}

void TestIchiranHyo::browseFollowsTheCurrentRow()
{
    click(box("Text1", 0));
    click(box("Text2", 3));
    dialogs->choose(QStringLiteral("/data/BH3-00.HYT"));
    click(child<QPushButton>(QStringLiteral("CmdSlct(0)")));
    QCOMPARE(box("Text1", 3)->text(), QStringLiteral("/data/"));
    QCOMPARE(box("Text2", 3)->text(), QStringLiteral("BH3-"));
    QVERIFY(box("Text1", 0)->text().isEmpty());
    QCOMPARE(window->currentRow(), 3);
}

void TestIchiranHyo::browseStratumFile()
{
    auto *testBrowse = child<QPushButton>(QStringLiteral("CmdSlct(0)"));
    auto *stratumBrowse = child<QPushButton>(QStringLiteral("CmdSlct(1)"));
    click(box("Text3", 3));
    QVERIFY(!testBrowse->isEnabled());
    QVERIFY(stratumBrowse->isEnabled());
    dialogs->choose(QStringLiteral("/data/BH3.CLM"));
    click(stratumBrowse);
    QCOMPARE(dialogs->asked.back().filters.constFirst(), QStringLiteral("地層区分ファイル (*.CLM)"));
    QCOMPARE(box("Text3", 3)->text(), QStringLiteral("/data/BH3.CLM"));
    click(child<QLineEdit>(QStringLiteral("TxtHyodai")));
    QVERIFY(!testBrowse->isEnabled());
    QVERIFY(!stratumBrowse->isEnabled());
}

void TestIchiranHyo::enterMovesOn_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("folder to stem") << QStringLiteral("Text1(1)") << QStringLiteral("Text2(1)");
    QTest::newRow("stem to stratum") << QStringLiteral("Text2(1)") << QStringLiteral("Text3(1)");
    QTest::newRow("stratum to next row") << QStringLiteral("Text3(1)") << QStringLiteral("Text1(2)");
    QTest::newRow("last row wraps") << QStringLiteral("Text3(4)") << QStringLiteral("Text1(0)");
    QTest::newRow("title to row 0") << QStringLiteral("TxtHyodai") << QStringLiteral("Text1(0)");
}

void TestIchiranHyo::enterMovesOn()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto *start = child<QLineEdit>(from);
    start->setText(QStringLiteral("old"));
    click(start);
    QCoreApplication::processEvents();
    QCOMPARE(start->selectedText(), QStringLiteral("old")); // entering a box selects its whole text
    QTest::keyClicks(start, QStringLiteral("ab"));
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(to));
    QCOMPARE(start->text(), QStringLiteral("ab"));
}

void TestIchiranHyo::titleSwitchesTheInputMethod()
{
    auto *title = child<QLineEdit>(QStringLiteral("TxtHyodai"));
    QVERIFY(!InputMethodOn(title));
    click(title);
    QVERIFY(InputMethodOn(title));
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!InputMethodOn(title));
}

void TestIchiranHyo::folderSlashShownDuringTheRun_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("text result list") << QStringLiteral("CmdCnPr(1)");
    QTest::newRow("comment text") << QStringLiteral("CmdComTxt");
}

void TestIchiranHyo::folderSlashShownDuringTheRun()
{
    QFETCH(QString, button);
    QTemporaryDir data;
    box("Text1", 0)->setText(data.path());
    box("Text2", 0)->setText(QStringLiteral("BH1-"));
    const SlashPaintedDuringRun watch(box("Text1", 0), *dialogs);
    click(child<QPushButton>(button)); // the save dialog is cancelled
    QCOMPARE(box("Text1", 0)->text(), data.path() + u'/');
    QVERIFY(watch.seen);
}

void TestIchiranHyo::clearKeepsTheEvaluatedSelection()
{
    box("Text1", 1)->setText(QStringLiteral("/nowhere"));
    box("Text2", 1)->setText(QStringLiteral("BH2-"));
    click(child<QPushButton>(QStringLiteral("CmdCnPr(1)"))); // save dialog cancelled
    QCOMPARE(box("Text1", 1)->text(), QStringLiteral("/nowhere/"));
    QCOMPARE(proposedNames(*dialogs), QStringList{QString()});
    click(child<QPushButton>(QStringLiteral("CmdClr")));
    QVERIFY(box("Text2", 1)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box("Text1", 0));
    click(child<QPushButton>(QStringLiteral("CmdCancel")));
    QVERIFY(!window->isVisible());
    QFile::remove(ListSelectionFilePath(session.AppFolder)); // the rows kept in memory come back, too
    window->openList();
    QVERIFY(box("Text1", 1)->text().startsWith(QStringLiteral("/nowhere")));
    QCOMPARE(box("Text2", 1)->text(), QStringLiteral("BH2-"));
}

// The list command of the main window, given while the window is open, brings it forward as it is.
void TestIchiranHyo::openingAnOpenWindowKeepsWhatWasTyped()
{
    QVERIFY(WriteCp932File(ListSelectionFilePath(session.AppFolder),
                           QStringLiteral("\"題\"\r\n\"/old/\",\"OLD-\",\"\"\r\n")));
    click(box("Text2", 1));
    QTest::keyClicks(box("Text2", 1), QStringLiteral("BH3-"));
    click(child<QCheckBox>(QStringLiteral("ChkNenseido")));
    QCOMPARE(list.ClayGround, int16_t(1));
    window->openList();
    QCOMPARE(box("Text2", 1)->text(), QStringLiteral("BH3-"));
    QVERIFY(box("Text2", 0)->text().isEmpty());
    QVERIFY(child<QCheckBox>(QStringLiteral("ChkNenseido"))->isChecked());
    QCOMPARE(list.ClayGround, int16_t(1));
    QVERIFY(window->isActiveWindow());
}

void TestIchiranHyo::windowAndCommandLineWriteTheSameFiles()
{
    QTemporaryDir data;
    StrataState layers;
    layers.table = threeLayers();
    layers.StratumFilePath = data.filePath(QStringLiteral("BH1.CLM"));
    QVERIFY(WriteStratumFile(layers));
    for (int n : {0, 3, 10}) {
        TestRecord r = pumpingTest();
        r.DepthTop = static_cast<float>(n == 3 ? 4 : n); // 4.00-6.00 crosses a layer boundary
        r.DepthBottom = r.DepthTop + 2.0f;
        r.TestKind = static_cast<int16_t>(n == 3 ? 1 : 0);
        QVERIFY(WriteTestFile(data.filePath(QStringLiteral("BH1-%1.HYT").arg(n, 2, 10, QChar(u'0'))), r));
    }
    box("Text1", 0)->setText(data.path());
    box("Text2", 0)->setText(QStringLiteral("BH1-"));
    box("Text3", 0)->setText(layers.StratumFilePath);
    click(child<QCheckBox>(QStringLiteral("ChkKansan")));
    click(child<QRadioButton>(QStringLiteral("OptKExp(1)")));
    click(child<QCheckBox>(QStringLiteral("ChkNenseido")));
    QCOMPARE(session.PerMetreRate, int16_t(1));
    QCOMPARE(session.settings.KExponentStyle, int16_t(1));
    QCOMPARE(list.ClayGround, int16_t(1));

    const QString windowList = data.filePath(QStringLiteral("window-list.txt"));
    const QString windowComment = data.filePath(QStringLiteral("window-comment.txt"));
    const QString windowCsv = data.filePath(QStringLiteral("window-list.csv"));
    // Names chosen without an extension are saved with the filter's own.
    dialogs->choose(windowList.chopped(4));
    dialogs->choose(windowComment.chopped(4));
    dialogs->choose(windowCsv.chopped(4));
    click(child<QPushButton>(QStringLiteral("CmdCnPr(1)")));
    click(child<QPushButton>(QStringLiteral("CmdComTxt")));
    click(child<QPushButton>(QStringLiteral("CmdCsv")));
    // The first dialog has no folder to start from; the others start where the list went.
    QCOMPARE(proposedNames(*dialogs),
             QStringList({QString(), data.filePath(QStringLiteral("Comment.txt")), data.path()}));
    QCOMPARE(list.LineCount, 3);
    QCOMPARE(child<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral(" 印刷待機中"));

    const QString selection = ListSelectionFilePath(session.AppFolder);
    const QString cliList = data.filePath(QStringLiteral("cli-list.txt"));
    const QString cliComment = data.filePath(QStringLiteral("cli-comment.txt"));
    QCOMPARE(RunList({QStringLiteral("--selection"), selection, QStringLiteral("--per-metre"),
                      QStringLiteral("--exponent-e"), QStringLiteral("-o"), cliList}),
             0);
    QCOMPARE(RunComment({QStringLiteral("--selection"), selection, QStringLiteral("--per-metre"),
                         QStringLiteral("--exponent-e"), QStringLiteral("--clay"), QStringLiteral("-o"),
                         cliComment}),
             0);
    const QByteArray listBytes = FileBytes(windowList);
    QVERIFY(listBytes.contains(TestSupport::Cp932Bytes(QStringLiteral("(l/min/m)"))));
    QVERIFY(listBytes.contains(TestSupport::Cp932Bytes(QStringLiteral("砂質土～礫混り土"))));
    QCOMPARE(listBytes.count("\r\n"), 6);
    QCOMPARE(FileBytes(cliList), listBytes);
    const QByteArray commentBytes = FileBytes(windowComment);
    QVERIFY(commentBytes.contains(TestSupport::Cp932Bytes(QStringLiteral("水頭は上位区間より"))));
    QCOMPARE(FileBytes(cliComment), commentBytes);

    const QString cliCsv = data.filePath(QStringLiteral("cli-list.csv"));
    QCOMPARE(RunList({QStringLiteral("--selection"), selection, QStringLiteral("--per-metre"),
                      QStringLiteral("-o"), cliCsv}),
             0);
    const QByteArray csvBytes = FileBytes(windowCsv);
    QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF孔番,"));
    QVERIFY(csvBytes.contains("(l/min/m)"));
    QVERIFY(csvBytes.contains(",砂質土～礫混り土,"));
    QCOMPARE(csvBytes.count("\r\n"), 4);
    QCOMPARE(FileBytes(cliCsv), csvBytes);
}

void TestIchiranHyo::fileThatCannotBeCreated()
{
    dialogs->choose(QStringLiteral("/nonexistent-folder-of-hytrace/list.txt"));
    dialogs->press(QMessageBox::Ok);
    dialogs->choose(QStringLiteral("/nonexistent-folder-of-hytrace/Comment.txt"));
    dialogs->press(QMessageBox::Ok);
    click(child<QPushButton>(QStringLiteral("CmdCnPr(1)")));
    click(child<QPushButton>(QStringLiteral("CmdComTxt")));
    QCOMPARE(messages(*dialogs).size(), 2);
    QCOMPARE(dialogs->unanswered, 0);
    QVERIFY(messages(*dialogs).at(0).startsWith(QStringLiteral("ファイルを作成できません。")));
    QVERIFY(window->isVisible());
    QCOMPARE(child<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral(" 印刷待機中"));
}

// Files unpacked from a Windows archive: a code page 932 name is listed under the stem typed in
// Japanese; a name that is no text at all is named in a warning, not left out in silence.
void TestIchiranHyo::namesThatAreNotUtf8()
{
    QTemporaryDir data;
    const QByteArray folder = QFile::encodeName(data.path()) + '/';
    TestRecord r = pumpingTest();
    QVERIFY(WriteTestFile(data.filePath(QStringLiteral("a")), r));
    QCOMPARE(::rename((folder + "a").constData(), (folder + "\x82\x61\x82\x67-00.HYT").constData()), 0);
    box("Text1", 0)->setText(data.path());
    box("Text2", 0)->setText(QStringLiteral("ＢＨ-"));
    dialogs->cancel();
    click(child<QPushButton>(QStringLiteral("CmdCnPr(1)")));
    QCOMPARE(list.LineCount, 1);
    QVERIFY(messages(*dialogs).isEmpty());

    QCOMPARE(::rename((folder + "\x82\x61\x82\x67-00.HYT").constData(), (folder + "\xff-00.HYT").constData()),
             0);
    dialogs->press(QMessageBox::Ok);
    dialogs->cancel();
    click(child<QPushButton>(QStringLiteral("CmdCnPr(1)")));
    QCOMPARE(list.LineCount, 0);
    QCOMPARE(messages(*dialogs).size(), 1);
    QVERIFY2(messages(*dialogs).at(0).contains(data.path() + QStringLiteral("/<FF>-00.HYT")),
             qPrintable(messages(*dialogs).at(0)));
    // The depth profile names it too, before it says that it has nothing to draw.
    dialogs->press(QMessageBox::Ok);
    dialogs->press(QMessageBox::Ok);
    click(child<QPushButton>(QStringLiteral("CmdProfile")));
    QCOMPARE(messages(*dialogs).size(), 3);
    QVERIFY2(messages(*dialogs).at(1).contains(data.path() + QStringLiteral("/<FF>-00.HYT")),
             qPrintable(messages(*dialogs).at(1)));
    QCOMPARE(dialogs->unanswered, 0);
}

void TestIchiranHyo::savingOverAFileAsksFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("text list") << QStringLiteral("CmdCnPr(1)") << QStringLiteral("list.txt");
    QTest::newRow("CSV") << QStringLiteral("CmdCsv") << QStringLiteral("list.csv");
    QTest::newRow("comment text") << QStringLiteral("CmdComTxt") << QStringLiteral("Comment.txt");
}

// A name of another file chosen by mistake: No goes back to the dialog with that name, and the file
// stays; Yes replaces it.
void TestIchiranHyo::savingOverAFileAsksFirst()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QTemporaryDir data;
    box("Text1", 0)->setText(data.path());
    box("Text2", 0)->setText(QStringLiteral("BH1-"));
    const QString earlier = data.filePath(name);
    const QString other = data.filePath(QStringLiteral("other-") + name);
    QVERIFY(TestSupport::WriteFileBytes(earlier, "earlier\r\n"));
    dialogs->choose(earlier);
    dialogs->press(QMessageBox::No);
    dialogs->choose(other);
    click(child<QPushButton>(button));
    QCOMPARE(dialogs->unanswered, 0);
    QCOMPARE(dialogs->asked.size(), size_t(3));
    const ScriptedDialogs::Asked &question = dialogs->asked[1];
    QCOMPARE(question.kind, ScriptedDialogs::Asked::Message);
    QCOMPARE(question.text, OverwriteQuestion(earlier));
    QVERIFY(question.text.contains(QStringLiteral("上書きしますか")));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(dialogs->asked[2].kind, ScriptedDialogs::Asked::Save);
    QCOMPARE(dialogs->asked[2].text, earlier); // the dialog again, with the name chosen
    QCOMPARE(FileBytes(earlier), QByteArray("earlier\r\n"));
    QVERIFY(!FileBytes(other).isEmpty());

    dialogs->asked.clear();
    dialogs->choose(earlier);
    dialogs->press(QMessageBox::Yes);
    click(child<QPushButton>(button));
    QCOMPARE(dialogs->unanswered, 0);
    QCOMPARE(dialogs->asked.size(), size_t(2));
    QCOMPARE(FileBytes(earlier), FileBytes(other));
}

void TestIchiranHyo::printedListAfterTellingWhatWasLeftOut()
{
    QTemporaryDir data;
    const QString text = TestFileText(pumpingTest());
    for (int n = 0; n <= 99; ++n)
        QVERIFY(WriteCp932File(data.filePath(QStringLiteral("M-%1.HYT").arg(n, 2, 10, QChar(u'0'))), text));
    for (int r = 0; r < 3; ++r) {
        box("Text1", r)->setText(data.path());
        box("Text2", r)->setText(QStringLiteral("M-"));
    }
    QStringList seen;
    connect(window.get(), &IchiranHyo::printedListReady, this, [&] {
        seen << QStringLiteral("%1 %2").arg(messages(*dialogs).size()).arg(list.LineCount);
        seen << child<QLabel>(QStringLiteral("Label6"))->text();
    });
    dialogs->press(QMessageBox::Ok);
    click(child<QPushButton>(QStringLiteral("CmdCnPr(0)")));
    QCOMPARE(seen, QStringList({QStringLiteral("1 201"), QStringLiteral(" 印刷待機中")}));
    QVERIFY(messages(*dialogs).at(0).contains(QStringLiteral("99")));
    QCOMPARE(list.LinesLeftOut, 99);
}

QTEST_MAIN(TestIchiranHyo)
#include "tst_ichiranhyo.moc"
