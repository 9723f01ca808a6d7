// SPDX-License-Identifier: GPL-3.0-or-later
// Which folders the program uses: its own when run from the build folder, the user's configuration
// folder and the installed data folder once installed.
#include "app/programfolders.h"
#include "help/frmhelp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFolders : public QObject
{
    Q_OBJECT

private:
    static void touch(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void choice_data()
    {
        // Files made in the temporary folder, relative to it; the program runs from "bin".
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("appFolder");
        QTest::addColumn<QString>("helpFolder");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder: usage text beside the program")
            << QStringList{QStringLiteral("bin/HYTreadme.txt")} << QStringLiteral("bin/")
            << QStringLiteral("bin/") << false;
        QTest::newRow("build folder of an installed layout keeps its own folder")
            << QStringList{QStringLiteral("bin/HYTreadme.txt"), QStringLiteral("share/hytrace/HYTreadme.txt")}
            << QStringLiteral("bin/") << QStringLiteral("bin/") << false;
        QTest::newRow("installed: usage text in the data folder")
            << QStringList{QStringLiteral("share/hytrace/HYTreadme.txt")} << QStringLiteral("config/Hytrace/")
            << QStringLiteral("share/hytrace/") << true;
        QTest::newRow("no usage text anywhere: its own folder")
            << QStringList{} << QStringLiteral("bin/") << QStringLiteral("bin/") << false;
    }

    void choice()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, appFolder);
        QFETCH(QString, helpFolder);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        QVERIFY(QDir().mkpath(root + QStringLiteral("bin")));
        for (const QString &file : files)
            touch(root + file);
        // The temporary folders are writable, as every folder is for root: the choice must not hang on it.
        const ProgramFolders folders =
            ChooseProgramFolders(root + QStringLiteral("bin"), QStringLiteral("../share/hytrace"),
                                 root + QStringLiteral("config/Hytrace"));
        QCOMPARE(folders.AppFolder, root + appFolder);
        QCOMPARE(folders.HelpFolder, root + helpFolder);
        QCOMPARE(folders.Installed, installed);
        // The configuration folder is made for an installed copy only.
        QCOMPARE(QFileInfo(root + QStringLiteral("config/Hytrace")).isDir(), installed);
        // The usage-text window finds the text in the folder chosen for it.
        if (!files.isEmpty())
            QVERIFY(!UsageText(folders.HelpFolder)
                         .startsWith(QStringLiteral("HYTreadme.txtファイルがありません。")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
