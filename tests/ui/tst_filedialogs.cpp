// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own file dialog set up as the program's open and save dialogs: the filter entries, the proposed
// name, and the "all files" entry that must also list files without a dot in their names.
#include "dialogs.h"
#include "testdialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

class TestFileDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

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
