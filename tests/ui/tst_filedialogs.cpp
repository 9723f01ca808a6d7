// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own file dialog set up as the program's open and save dialogs: the filter entries, the proposed
// name, and the "all files" entry that must also list files without a dot in their names.
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/main/testdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <QTest>
#include <fcntl.h>
#include <unistd.h>

class TestFileDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QTemporaryDir places; // folders the dialogs start in and remember

    static QStringList listed(const QFileDialog &dialog, const QString &folder)
    {
        const auto *model = dialog.findChild<QFileSystemModel *>();
        if (!model) return {};
        const QModelIndex parent = model->index(folder);
        QStringList names;
        for (int row = 0; row < model->rowCount(parent); ++row)
            names << model->index(row, 0, parent).data().toString();
        names.sort();
        return names;
    }
    static QComboBox *filterBox(const QFileDialog &dialog)
    {
        return dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char *name : {"a.HYT", "b.hyt", "README", "c.txt"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void extensionOfTheFilter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        const QString tests = QStringLiteral("揚水試験ファイル (*.HYT)");
        QTest::newRow("added") << "/d/BH1-01" << tests << "/d/BH1-01.HYT";
        QTest::newRow("dot in a folder") << "/d.x/BH1" << tests << "/d.x/BH1.HYT";
        QTest::newRow("leading dot kept") << "/d/.HYT" << tests << "/d/.HYT";
        QTest::newRow("any extension kept") << "/d/a.b" << tests << "/d/a.b";
        QTest::newRow("text files") << "/d/list" << QStringLiteral("テキストファイル (*.txt)")
                                    << "/d/list.txt";
        QTest::newRow("every file: as chosen")
            << "/d/README" << QStringLiteral("すべてのファイル (*.*)") << "/d/README";
    }
    void extensionOfTheFilter()
    {
        QFETCH(QString, path);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(WithFilterExtension(path, filter), saved);
    }

    void allFilesListsNamesWithoutADot_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void allFilesListsNamesWithoutADot()
    {
        QFETCH(bool, save);
        QFileDialog dialog;
        SetUpFileDialog(dialog, save, save ? dir.filePath(QStringLiteral("x.HYT")) : dir.path(),
                        TestFileFilters());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox *filters = filterBox(dialog);
        QVERIFY(filters);
        QCOMPARE(filters->count(), 2);
        QCOMPARE(filters->currentText(), QStringLiteral("揚水試験ファイル (*.HYT)"));
        QTRY_COMPARE(listed(dialog, dir.path()), (QStringList{"a.HYT", "b.hyt"}));

        filters->setFocus();
        QTest::keyClick(filters, Qt::Key_Down);
        QCOMPARE(filters->currentText(), QStringLiteral("すべてのファイル (*.*)"));
        QTRY_COMPARE(listed(dialog, dir.path()), (QStringList{"README", "a.HYT", "b.hyt", "c.txt"}));
        if (save) {
            // The proposed name keeps its extension when the entry changes.
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QStringLiteral("x.HYT"));
        }

        QTest::keyClick(filters, Qt::Key_Up);
        QCOMPARE(filters->currentText(), QStringLiteral("揚水試験ファイル (*.HYT)"));
        QTRY_COMPARE(listed(dialog, dir.path()), (QStringList{"a.HYT", "b.hyt"}));
    }

    // Where a dialog starts: where the caller's document is, else in the folder used last.
    void startingPoint_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<bool>("lastFolderUsed");
        QTest::addColumn<QString>("start");
        const QString d = places.path();
        QTest::newRow("nothing, no folder used yet") << QString() << false << QString();
        QTest::newRow("nothing") << QString() << true << d + QStringLiteral("/used");
        QTest::newRow("the document's folder") << d << true << d;
        QTest::newRow("the document") << d + QStringLiteral("/a.HYT") << true << d + QStringLiteral("/a.HYT");
        QTest::newRow("a bare name") << QStringLiteral("Comment.txt") << true
                                     << d + QStringLiteral("/used/Comment.txt");
        QTest::newRow("a bare name, no folder used yet")
            << QStringLiteral("Comment.txt") << false << QStringLiteral("Comment.txt");
        QTest::newRow("a folder that is gone")
            << QStringLiteral("/gone-folder-of-hytrace/b.HYT") << true << d + QStringLiteral("/used/b.HYT");
    }
    void startingPoint()
    {
        QFETCH(QString, proposed);
        QFETCH(bool, lastFolderUsed);
        QFETCH(QString, start);
        QVERIFY(QDir(places.path()).mkpath(QStringLiteral("used")));
        ScriptedDialogs dialogs;
        if (lastFolderUsed) {
            dialogs.choose(places.filePath(QStringLiteral("used/x.HYT")));
            QVERIFY(dialogs.openFileName(nullptr, QString(), QString(), TestFileFilters()));
        }
        dialogs.cancel();
        QVERIFY(!dialogs.saveFileName(nullptr, QString(), proposed, TestFileFilters()));
        QCOMPARE(dialogs.asked.back().text, start);
    }

    // The folder used last is kept in its own file (code page 932, CR LF) and read by the next run.
    void lastFolderKeptAcrossRuns()
    {
        const QString file = places.filePath(LastFolderFileName);
        const QString folder = places.filePath(QStringLiteral("調査"));
        QVERIFY(QDir(places.path()).mkpath(QStringLiteral("調査")));
        {
            ScriptedDialogs run;
            run.keepLastFolderIn(file);
            run.choose(folder + QStringLiteral("/BH1-00.HYT"));
            QVERIFY(run.openFileName(nullptr, QString(), QString(), TestFileFilters()));
        }
        QCOMPARE(TestSupport::FileBytes(file), TestSupport::Cp932Bytes(folder + QStringLiteral("\r\n")));
        ScriptedDialogs next;
        next.keepLastFolderIn(file);
        next.cancel();
        QVERIFY(!next.openFileName(nullptr, QString(), QString(), TestFileFilters()));
        QCOMPARE(next.asked.back().text, folder);
        QFile::remove(file);
    }

    // Qt lists no name that is not UTF-8: the open dialog names them under its list, and a click on a
    // code page 932 name opens that file.
    void namesNotListedAreNamed()
    {
        QTemporaryDir folder;
        const QByteArray disk = QFile::encodeName(folder.path()) + '/';
        for (const QByteArray &name : {QByteArray("\x82\x61\x82\x67-00.HYT"), QByteArray("\xff-01.HYT")})
            QVERIFY(::close(::open((disk + name).constData(), O_WRONLY | O_CREAT, 0644)) == 0);
        SystemDialogs dialogs;
        QString note;
        QTimer::singleShot(0, this, [&note] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("namesNotListed")) : nullptr;
            if (!label) return;
            note = label->text();
            emit label->linkActivated(
                QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("ＢＨ-00.HYT"))));
        });
        const std::optional<QString> chosen =
            dialogs.openFileName(nullptr, QString(), folder.path(), TestFileFilters());
        QVERIFY2(note.contains(QStringLiteral("ＢＨ-00.HYT")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("&lt;FF&gt;-01.HYT")), qPrintable(note));
        QCOMPARE(chosen.value_or(QString()), folder.filePath(QStringLiteral("ＢＨ-00.HYT")));
    }

    void allFilesSelectedFirst()
    {
        QFileDialog dialog;
        SetUpFileDialog(dialog, false, dir.path(), {QStringLiteral("すべてのファイル (*.*)")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(filterBox(dialog)->currentText(), QStringLiteral("すべてのファイル (*.*)"));
        QTRY_COMPARE(listed(dialog, dir.path()), (QStringList{"README", "a.HYT", "b.hyt", "c.txt"}));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
