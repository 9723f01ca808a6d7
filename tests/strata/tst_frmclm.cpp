// SPDX-License-Identifier: GPL-3.0-or-later
// The stratum editor driven by keys and mouse clicks.
#include "strata/frmclm.h"
#include "tests/strata/stratatestutil.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgettesting.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using TestSupport::Cp932Bytes;
using TestSupport::FileBytes;
using TestSupport::WriteFileBytes;

QByteArray itemFile(const QStringList &names)
{
    QString text;
    for (const QString &n : names)
        text += u'"' + n + QStringLiteral("\"\r\n");
    return Cp932Bytes(text);
}

QStringList numbered(const QString &stem, int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << stem + QString::number(i);
    return out;
}

QStringList listOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestFrmClm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;
    StrataState m_state;
    std::unique_ptr<FrmClm> m_editor;
    ScriptedDialogs m_dialogs;

    // The file dialogs asked so far, and the texts of the message boxes shown.
    std::vector<ScriptedDialogs::Asked> fileDialogs() const
    {
        std::vector<ScriptedDialogs::Asked> out;
        for (const auto &a : m_dialogs.asked)
            if (a.kind != ScriptedDialogs::Asked::Message) out.push_back(a);
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto &a : m_dialogs.asked)
            if (a.kind == ScriptedDialogs::Asked::Message) out << a.text;
        return out;
    }

    void openWindow()
    {
        m_editor = std::make_unique<FrmClm>(m_state, m_folder, m_dialogs);
        m_editor->show();
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    }

    template <class T> T *child(const QString &name) { return TestSupport::Control<T>(m_editor.get(), name); }
    QLineEdit *depth(int i) { return child<QLineEdit>(QStringLiteral("SouDep(%1)").arg(i)); }
    QComboBox *kubun(int i) { return child<QComboBox>(QStringLiteral("Kubun(%1)").arg(i)); }
    QPushButton *button(const QString &name) { return child<QPushButton>(name); }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void clickName(int i) { click(kubun(i)->lineEdit()); }
    // Key presses carrying the characters, as an input method delivers Japanese text.
    static void type(const QString &text) { TestSupport::TypeText(QApplication::focusWidget(), text); }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void selectAllAndType(const QString &text)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else
            type(text);
    }
    void closeWindow() { click(button(QStringLiteral("CmdCancel"))); }

    QString itemPath() const { return m_folder + StratumItemFileName; }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + u'/';
        QFile::remove(itemPath());
        m_state = StrataState();
        m_dialogs.asked.clear();
        m_dialogs.answers.clear();
        m_dialogs.unanswered = 0;
    }
    void cleanup() { m_editor.reset(); }

    void controls()
    {
        m_state.table = filledTable();
        m_state.table.StratumDepth[5] = 12.346f;
        m_state.table.StratumDepth[6] = 0;
        m_state.StratumFilePath = u"/x/a.CLM"_qs;
        openWindow();
        // Filling the rows changes nothing in the table.
        QCOMPARE(depth(5)->text(), u"12.35"_qs);
        QCOMPARE(m_state.table.StratumDepth[5], 12.346f);
        QCOMPARE(kubun(6)->currentText(), QString());
        QCOMPARE(m_state.table.StratumName[6], u"層7"_qs);
        QCOMPARE(m_editor->windowTitle(), u"地層区分"_qs);
        QCOMPARE(child<QLineEdit>(u"ClmFName"_qs)->text(), u"/x/a.CLM"_qs);
        QCOMPARE(child<QLabel>(u"Label18"_qs)->text(), u"地層区分ファイル"_qs);
        QCOMPARE(child<QLabel>(u"LblNo(0)"_qs)->text(), u"(&1)"_qs);
        QCOMPARE(child<QLabel>(u"LblNo(9)"_qs)->text(), u"(1&0)"_qs);
        QCOMPARE(depth(0)->text(), u"1.00"_qs);
        QCOMPARE(kubun(9)->currentText(), u"層10"_qs);
        QVERIFY(child<QRadioButton>(u"OptFNOsel(0)"_qs)->isChecked());
        for (const char *b : {"CmdInDl(0)", "CmdInDl(1)", "CmdClear", "CmdOpen", "CmdNewSave(0)",
                              "CmdNewSave(1)", "CmdCancel"})
            QVERIFY(m_editor->findChild<QPushButton *>(QLatin1String(b)));
        // A missing item list is created with the ten defaults and fills the lists.
        QCOMPARE(listOf(kubun(4)), DefaultStratumItems());
        QCOMPARE(FileBytes(itemPath()), itemFile(DefaultStratumItems()));

        click(child<QRadioButton>(u"OptFNOsel(1)"_qs));
        QCOMPARE(m_editor->page(), 1);
        QCOMPARE(child<QLabel>(u"LblNo(0)"_qs)->text(), u"(1&1)"_qs);
        QCOMPARE(child<QLabel>(u"LblNo(9)"_qs)->text(), u"(2&0)"_qs);
        QCOMPARE(depth(9)->text(), u"20.00"_qs);
        QCOMPARE(kubun(0)->currentText(), u"層11"_qs);
    }

    // One control a letter: the depth heading takes "M" (of its metres), the delete button keeps "D".
    void accessKeys()
    {
        openWindow();
        QCOMPARE(TestSupport::AccessKeyClashes(m_editor.get()), QStringList());
        QCOMPARE(child<QLabel>(u"Label1"_qs)->text(), u"深度（ｍ）(&M)"_qs);
        click(kubun(3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), depth(0));
        QCOMPARE(child<QPushButton>(u"CmdInDl(1)"_qs)->text(), u"削除(&D)"_qs);
    }

    // Leaving a name box puts its name first in every list and in the item list file.
    void nameListOrder_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        const QStringList d = DefaultStratumItems();
        QStringList added = d;
        added.prepend(u"新層"_qs);
        QStringList swapped = d;
        swapped.swapItemsAt(0, 1);
        QStringList twentyAdded = numbered(u"n"_qs, 19);
        twentyAdded.prepend(u"新層"_qs);
        QTest::newRow("new name") << d << u"新層"_qs << added;
        QTest::newRow("second name swaps") << d << u"砂質土"_qs << swapped;
        QTest::newRow("first name") << d << u"粘性土"_qs << d;
        QTest::newRow("twenty names, new one") << numbered(u"n"_qs, 20) << u"新層"_qs << twentyAdded;
        QTest::newRow("twenty names, empty box")
            << numbered(u"n"_qs, 20) << QString() << numbered(u"n"_qs, 20);
        QTest::newRow("three names") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << u"新層"_qs
                                     << QStringList{u"新層"_qs, u"a"_qs, u"b"_qs, u"c"_qs};
    }
    void nameListOrder()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QVERIFY(WriteFileBytes(itemPath(), itemFile(before)));
        openWindow();
        clickName(2);
        selectAllAndType(typed);
        QCOMPARE(m_state.table.StratumName[2], typed);
        click(depth(5)); // leaves the name box
        for (int i = 0; i < 10; ++i)
            QCOMPARE(listOf(kubun(i)), after);
        QCOMPARE(kubun(2)->currentText(), typed);
        QCOMPARE(m_state.table.StratumName[2], typed);
        QCOMPARE(m_editor->itemList()[0], after[0]);
        closeWindow();
        QCOMPARE(FileBytes(itemPath()), itemFile(after));
    }

    // Choosing a name from the drop-down list stores it.
    void chooseFromList()
    {
        openWindow();
        clickName(0);
        key(Qt::Key_Down); // the next name of the list
        QCOMPARE(m_state.table.StratumName[0], kubun(0)->currentText());
        QVERIFY(!m_state.table.StratumName[0].isEmpty());
    }

    void doubleQuoteInName()
    {
        openWindow();
        clickName(1);
        type(u"a\"b"_qs);
        QCOMPARE(kubun(1)->currentText(), u"a”b"_qs);
        QCOMPARE(m_state.table.StratumName[1], u"a”b"_qs);
    }

    void depthMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("stored");
        QTest::newRow("12.346") << u"12.346"_qs << u"12.35"_qs << 12.35f;
        QTest::newRow("5") << u"5"_qs << u"5.00"_qs << 5.0f;
        QTest::newRow("full-width") << u"１２．３４６"_qs << u"12.35"_qs << 12.35f;
        QTest::newRow("text") << u"abc"_qs << u"abc"_qs << 0.0f;
        QTest::newRow("empty") << QString() << QString() << 0.0f;
    }
    void depthMask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, stored);
        m_state.table.StratumDepth[3] = 7;
        openWindow();
        click(depth(3));
        selectAllAndType(typed);
        key(Qt::Key_Return); // to the name box of the row
        QCOMPARE(QApplication::focusWidget(), kubun(3));
        QCOMPARE(depth(3)->text(), shown);
        QCOMPARE(m_state.table.StratumDepth[3], stored);
    }

    // Enter and the arrow keys move the focus, wrapping at the ends.
    void keys()
    {
        openWindow();
        auto *file = child<QLineEdit>(u"ClmFName"_qs);
        click(file);
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), depth(0));
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), depth(9));
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), depth(0));
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), depth(1));
        key(Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), kubun(1));
        QCOMPARE(m_editor->focusRow(), 1);
        click(kubun(9)->lineEdit());
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), depth(0));
        click(file);
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), child<QRadioButton>(u"OptFNOsel(0)"_qs));
        click(file);
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), depth(0));
        // Entering a box selects its whole text.
        m_state.StratumFilePath.clear();
        depth(4)->setText(u"4.00"_qs);
        click(depth(3));
        key(Qt::Key_Down);
        QCOMPARE(depth(4)->selectedText(), u"4.00"_qs);
    }

    // Insert on row 3 doubles it and pushes the last row into the spare slot; delete restores the table.
    void insertThenDelete()
    {
        m_state.table = filledTable();
        m_state.table.StratumDepth[20] = 0;
        m_state.table.StratumName[20].clear();
        const StratumTable before = m_state.table;
        openWindow();
        click(depth(2));
        click(button(u"CmdInDl(0)"_qs));
        QCOMPARE(QApplication::focusWidget(), depth(2));
        QCOMPARE(m_state.table.StratumName[2], u"層3"_qs);
        QCOMPARE(m_state.table.StratumName[3], u"層3"_qs);
        QCOMPARE(m_state.table.StratumDepth[3], 3.0f);
        QCOMPARE(m_state.table.StratumName[4], u"層4"_qs);
        QCOMPARE(m_state.table.StratumName[20], u"層20"_qs);
        QCOMPARE(kubun(3)->currentText(), u"層3"_qs);
        QCOMPARE(depth(4)->text(), u"4.00"_qs);
        click(button(u"CmdInDl(1)"_qs));
        QCOMPARE(QApplication::focusWidget(), depth(2));
        QCOMPARE(m_state.table.StratumDepth, before.StratumDepth);
        QCOMPARE(m_state.table.StratumName, before.StratumName);
        QCOMPARE(kubun(3)->currentText(), u"層4"_qs);
    }

    // Delete on row 20 fills it from the spare slot.
    void deleteLastRow_data()
    {
        QTest::addColumn<bool>("insertFirst");
        QTest::addColumn<QString>("row20");
        QTest::newRow("spare empty") << false << QString();
        QTest::newRow("after an insertion") << true << u"層20"_qs;
    }
    void deleteLastRow()
    {
        QFETCH(bool, insertFirst);
        QFETCH(QString, row20);
        m_state.table = filledTable();
        m_state.table.StratumDepth[20] = 0;
        m_state.table.StratumName[20].clear();
        openWindow();
        if (insertFirst) {
            click(depth(0));
            click(button(u"CmdInDl(0)"_qs));
        }
        click(child<QRadioButton>(u"OptFNOsel(1)"_qs));
        click(depth(9));
        click(button(u"CmdInDl(1)"_qs));
        QCOMPARE(m_state.table.StratumName[19], row20);
        QCOMPARE(kubun(9)->currentText(), row20);
        QCOMPARE(depth(9)->text(), row20.isEmpty() ? QString() : u"20.00"_qs);
        QCOMPARE(m_state.table.StratumName[20], QString());
    }

    void clear()
    {
        m_state.table = filledTable();
        m_state.StratumFilePath = u"/x/a.CLM"_qs;
        openWindow();
        click(child<QRadioButton>(u"OptFNOsel(1)"_qs));
        click(button(u"CmdClear"_qs));
        const StratumTable empty;
        QCOMPARE(m_state.table.StratumDepth, empty.StratumDepth);
        QCOMPARE(m_state.table.StratumName, empty.StratumName);
        QCOMPARE(m_state.StratumFilePath, QString());
        QCOMPARE(child<QLineEdit>(u"ClmFName"_qs)->text(), QString());
        QCOMPARE(depth(0)->text(), QString());
        QCOMPARE(kubun(0)->currentText(), QString());
        QCOMPARE(QApplication::focusWidget(), depth(0));
        QCOMPARE(m_editor->page(), 1);
    }

    // Save with the extension rule; the dialog proposes the current path and has no overwrite question.
    void save_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << u"bh1"_qs << u"bh1.CLM"_qs;
        QTest::newRow("other extension") << u"bh1.txt"_qs << u"bh1.CLM"_qs;
        QTest::newRow("lower case") << u"bh1.clm"_qs << u"bh1.CLM"_qs;
    }
    void save()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFile::remove(m_dir.filePath(u"bh1.CLM"_qs));
        m_state.StratumFilePath = m_dir.filePath(u"old.CLM"_qs);
        openWindow();
        click(depth(0));
        type(u"12.5"_qs);
        clickName(0);
        type(u"砂,礫"_qs);
        m_dialogs.choose(m_dir.filePath(chosen));
        click(button(u"CmdNewSave(0)"_qs));
        const auto asked = fileDialogs();
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(asked[0].text, m_dir.filePath(u"old.CLM"_qs));
        QCOMPARE(asked[0].filters,
                 (QStringList{u"地層区分ファイル (*.CLM)"_qs, u"すべてのファイル (*.*)"_qs}));
        const QString path = m_dir.filePath(written);
        QCOMPARE(m_state.StratumFilePath, path);
        QCOMPARE(child<QLineEdit>(u"ClmFName"_qs)->text(), path);
        QByteArray expected = Cp932Bytes(u"12.5,\"砂,礫\"\r\n"_qs);
        for (int i = 1; i < StratumRows; ++i)
            expected += "0,\"\"\r\n";
        QCOMPARE(FileBytes(path), expected);
        QVERIFY(!QFile::exists(m_dir.filePath(chosen)) || chosen == written);
        QVERIFY(messages().isEmpty());
    }

    // Overwrite writes the existing current file without asking; with no such file it is a save.
    void overwrite()
    {
        const QString path = m_dir.filePath(u"ow.CLM"_qs);
        QVERIFY(WriteFileBytes(path, "1,\"a\"\r\n"));
        m_state.StratumFilePath = path;
        ReadStratumFile(m_state);
        openWindow();
        click(depth(0));
        selectAllAndType(u"30"_qs);
        click(button(u"CmdNewSave(1)"_qs));
        QVERIFY(m_dialogs.asked.empty());
        QVERIFY(FileBytes(path).startsWith("30,\"a\"\r\n0,\"\"\r\n"));

        QFile::remove(path);
        m_dialogs.cancel(); // nothing changes
        click(button(u"CmdNewSave(1)"_qs));
        QCOMPARE(fileDialogs().size(), size_t(1));
        QCOMPARE(fileDialogs()[0].kind, ScriptedDialogs::Asked::Save);
        QCOMPARE(m_state.StratumFilePath, path);
        QVERIFY(!QFile::exists(path));
        m_dialogs.choose(m_dir.filePath(u"ow2"_qs));
        click(button(u"CmdNewSave(1)"_qs));
        QCOMPARE(m_state.StratumFilePath, m_dir.filePath(u"ow2.CLM"_qs));
        QVERIFY(QFile::exists(m_state.StratumFilePath));
    }

    // Saving under the name of a file that is there asks first, about the name written (".CLM"): No
    // shows the dialog again with that name and keeps the file, Yes replaces it.
    void saveOverAFileAsksFirst()
    {
        const QString earlier = m_dir.filePath(u"asked.CLM"_qs);
        QVERIFY(WriteFileBytes(earlier, "1,\"a\"\r\n"));
        openWindow();
        click(depth(0));
        type(u"7.5"_qs);
        m_dialogs.choose(m_dir.filePath(u"asked.clm"_qs));
        m_dialogs.press(QMessageBox::No);
        m_dialogs.cancel();
        click(button(u"CmdNewSave(0)"_qs));
        QCOMPARE(m_dialogs.unanswered, 0);
        QCOMPARE(m_dialogs.asked.size(), size_t(3));
        QCOMPARE(m_dialogs.asked[1].text, OverwriteQuestion(earlier));
        QCOMPARE(m_dialogs.asked[1].caption, u"地層区分ファイルの保存"_qs);
        QCOMPARE(m_dialogs.asked[2].text, earlier);
        QCOMPARE(FileBytes(earlier), QByteArray("1,\"a\"\r\n"));

        m_dialogs.asked.clear();
        m_dialogs.choose(earlier);
        m_dialogs.press(QMessageBox::Yes);
        click(button(u"CmdNewSave(0)"_qs));
        QCOMPARE(m_dialogs.unanswered, 0);
        QVERIFY(FileBytes(earlier).startsWith("7.5,\"\"\r\n"));
        QCOMPARE(m_state.StratumFilePath, earlier);
    }

    // A name the file cannot carry is reported and the file is not written.
    void saveFails()
    {
        openWindow();
        clickName(0);
        type(u"한"_qs);
        m_dialogs.choose(m_dir.filePath(u"bad.CLM"_qs));
        m_dialogs.press(QMessageBox::Ok);
        click(button(u"CmdNewSave(0)"_qs));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].contains(u"1行目の地層名"_qs));
        QCOMPARE(m_dialogs.asked.back().caption, u"地層区分"_qs);
        QCOMPARE(m_dialogs.asked.back().icon, QMessageBox::Warning);
        QVERIFY(!QFile::exists(m_dir.filePath(u"bad.CLM"_qs)));
    }

    // Open: a row of the first page with depth 0 loses its name; the second page keeps its rows as read.
    void open()
    {
        const QString path = m_dir.filePath(u"o.CLM"_qs);
        QByteArray file = Cp932Bytes(u"2.5,\"粘性土\"\r\n0,\"名だけ\"\r\n12.346,\"砂質土\"\r\n"_qs);
        for (int i = 3; i < 10; ++i)
            file += "0,\"\"\r\n";
        file += Cp932Bytes(u"0,\"下の名\"\r\n"_qs);
        QVERIFY(WriteFileBytes(path, file));
        m_state.table = filledTable();
        openWindow();
        click(child<QRadioButton>(u"OptFNOsel(1)"_qs));
        m_dialogs.choose(path);
        click(button(u"CmdOpen"_qs));
        QCOMPARE(fileDialogs().at(0).kind, ScriptedDialogs::Asked::Open);
        // No current file: the dialog starts in the folder used last.
        QCOMPARE(fileDialogs().at(0).text, m_dialogs.lastFolder());
        QCOMPARE(fileDialogs().at(0).filters,
                 (QStringList{u"地層区分ファイル (*.CLM)"_qs, u"Corelithファイル (*.CRL)"_qs,
                              u"すべてのファイル (*.*)"_qs}));
        QCOMPARE(m_editor->page(), 0);
        QVERIFY(child<QRadioButton>(u"OptFNOsel(0)"_qs)->isChecked());
        QCOMPARE(child<QLabel>(u"LblNo(0)"_qs)->text(), u"(&1)"_qs);
        QCOMPARE(child<QLineEdit>(u"ClmFName"_qs)->text(), path);
        QCOMPARE(m_state.StratumFilePath, path);
        QCOMPARE(depth(0)->text(), u"2.50"_qs);
        QCOMPARE(kubun(0)->currentText(), u"粘性土"_qs);
        QCOMPARE(depth(1)->text(), QString());
        QCOMPARE(kubun(1)->currentText(), QString());
        QCOMPARE(m_state.table.StratumName[1], QString());
        QCOMPARE(depth(2)->text(), u"12.35"_qs);
        QCOMPARE(m_state.table.StratumDepth[2], 12.35f);
        QCOMPARE(m_state.table.StratumName[10], u"下の名"_qs);
        QCOMPARE(m_state.table.StratumName[11], QString());
        QCOMPARE(QApplication::focusWidget(), depth(0));

        // A cancelled dialog changes nothing.
        click(depth(0));
        selectAllAndType(u"3"_qs);
        m_dialogs.cancel();
        click(button(u"CmdOpen"_qs));
        QCOMPARE(fileDialogs().at(1).text, m_dir.path()); // the folder of the current file
        QCOMPARE(m_state.table.StratumDepth[0], 3.0f);
        QCOMPARE(m_state.StratumFilePath, path);
    }

    // The table stays as edited when the window closes; a new window shows the edited rows.
    void closeAndReopen()
    {
        const QString path = m_dir.filePath(u"r.CLM"_qs);
        QVERIFY(WriteFileBytes(path, Cp932Bytes(u"1,\"粘性土\"\r\n0,\"隠れ名\"\r\n"_qs)));
        m_state.StratumFilePath = path;
        ReadStratumFile(m_state);
        openWindow();
        QCOMPARE(kubun(1)->currentText(), QString()); // a row without depth shows nothing
        click(depth(0));
        selectAllAndType(u"4.5"_qs);
        clickName(0);
        selectAllAndType(u"軟岩"_qs);
        closeWindow();
        QVERIFY(!m_editor->isVisible());
        m_editor.reset();
        QCOMPARE(FileBytes(path), Cp932Bytes(u"1,\"粘性土\"\r\n0,\"隠れ名\"\r\n"_qs));
        openWindow();
        QCOMPARE(depth(0)->text(), u"4.50"_qs);
        QCOMPARE(kubun(0)->currentText(), u"軟岩"_qs);
        QCOMPARE(kubun(1)->currentText(), QString());
        QCOMPARE(m_state.table.StratumName[1], u"隠れ名"_qs);
        QCOMPARE(listOf(kubun(0)).value(0), u"軟岩"_qs);
        QCOMPARE(child<QLineEdit>(u"ClmFName"_qs)->text(), path);
    }

    // A depth typed into a row shown empty takes the name the row shows, not the one its slot hid.
    void depthTypedIntoHiddenRow()
    {
        m_state.table.StratumDepth[0] = 1;
        m_state.table.StratumName[0] = u"粘性土"_qs;
        m_state.table.StratumName[1] = u"隠れ名"_qs;
        openWindow();
        QCOMPARE(kubun(1)->currentText(), QString());
        click(depth(1));
        type(u"3"_qs);
        QCOMPARE(m_state.table.StratumDepth[1], 3.0f);
        QCOMPARE(m_state.table.StratumName[1], QString());
        QCOMPARE(m_state.table.StratumName[0], u"粘性土"_qs);
        // A page switch refreshes the boxes without touching the names.
        m_state.table.StratumName[12] = u"砂質土"_qs;
        m_editor->setPage(1);
        m_editor->setPage(0);
        QCOMPARE(m_state.table.StratumName[12], u"砂質土"_qs);
        QCOMPARE(kubun(0)->currentText(), u"粘性土"_qs);
    }

    // The open function raises the one open editor and makes a new one after closing.
    void showEditor()
    {
        QPointer<FrmClm> editor;
        FrmClm *first = ShowStratumEditor(editor, m_state, m_folder, m_dialogs);
        QVERIFY(first->isVisible());
        QCOMPARE(ShowStratumEditor(editor, m_state, m_folder, m_dialogs), first);
        first->close();
        QTRY_VERIFY(editor.isNull()); // deleted on close
        FrmClm *second = ShowStratumEditor(editor, m_state, m_folder, m_dialogs);
        QVERIFY(second);
        delete second;
    }

    // Opened from a result list low on a 1366 x 768 screen, the editor stands beside it, wholly on the
    // screen with its buttons.
    void editorFitsTheScreen_data()
    {
        QTest::addColumn<QPoint>("listAt");
        QTest::newRow("list at the bottom right") << QPoint(700, 500);
        QTest::newRow("list at the bottom left") << QPoint(0, 560);
    }
    void editorFitsTheScreen()
    {
        QFETCH(QPoint, listAt);
        QWidget list;
        list.setGeometry(QRect(listAt, QSize(660, 360)));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QPointer<FrmClm> editor;
        std::unique_ptr<FrmClm> shown(ShowStratumEditor(editor, m_state, m_folder, m_dialogs, &list));
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QRect screen(0, 0, LaptopScreenWidth, LaptopScreenHeight);
        QVERIFY2(screen.contains(shown->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(shown->frameGeometry().x())
                                .arg(shown->frameGeometry().y())
                                .arg(shown->frameGeometry().width())
                                .arg(shown->frameGeometry().height())));
        QVERIFY(!shown->frameGeometry().intersects(list.frameGeometry()));
        const QRect e = shown->frameGeometry(), l = list.frameGeometry();
        QVERIFY(e.right() + 1 == l.left() || e.left() == l.right() + 1); // beside it
        const QRect close(shown->findChild<QPushButton *>(u"CmdCancel"_qs)->mapToGlobal(QPoint()),
                          shown->findChild<QPushButton *>(u"CmdCancel"_qs)->size());
        QVERIFY(screen.contains(close));
    }
};

LAPTOP_SCREEN_TEST_MAIN(TestFrmClm)
#include "tst_frmclm.moc"
