// SPDX-License-Identifier: GPL-3.0-or-later
// Installing the built tree: the programs, the usage text, the menu entry and the icon land where a
// Linux desktop looks for them, and the installed program finds its data folder.
#include "programfolders.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString prefix; // the installed tree as it lands on disk

    static QString run(const QString &program, const QStringList &arguments, int *exitCode,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(120000)) {
            *exitCode = -1;
            return process.errorString();
        }
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

private slots:
    void initTestCase()
    {
        // A staged install, as a package build does it: DESTDIR in front of the prefix.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), dir.filePath(QStringLiteral("stage")));
        int exitCode = 0;
        const QString output = run(QStringLiteral(HYTRACE_CMAKE_COMMAND),
                                   {QStringLiteral("--install"), QStringLiteral(HYTRACE_BUILD_DIR),
                                    QStringLiteral("--prefix"), QStringLiteral("/opt/hytrace")},
                                   &exitCode, environment);
        QVERIFY2(exitCode == 0, qPrintable(output));
        prefix = dir.filePath(QStringLiteral("stage/opt/hytrace/"));
    }

    void filesLand_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("program") << QStringLiteral("bin/hytrace") << true;
        QTest::newRow("command-line program") << QStringLiteral("bin/hytrace-cli") << true;
        QTest::newRow("command-line page program")
            << QStringLiteral("libexec/hytrace/hytrace-cli-pages") << true;
        QTest::newRow("usage text") << QStringLiteral("share/hytrace/HYTreadme.txt") << false;
        QTest::newRow("menu entry") << QStringLiteral("share/applications/hytrace.desktop") << false;
        QTest::newRow("scalable icon")
            << QStringLiteral("share/icons/hicolor/scalable/apps/hytrace.svg") << false;
        QTest::newRow("48 pixel icon")
            << QStringLiteral("share/icons/hicolor/48x48/apps/hytrace.png") << false;
    }

    void filesLand()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo file(prefix + path);
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QVERIFY(file.size() > 0);
        QCOMPARE(file.isExecutable(), executable);
    }

    void usageTextIsTheOneShipped()
    {
        QCOMPARE(TestSupport::FileBytes(prefix + QStringLiteral("share/hytrace/HYTreadme.txt")),
                 TestSupport::FileBytes(QStringLiteral(HYTRACE_SOURCE_DIR "/help/HYTreadme.txt")));
    }

    void iconsHaveTheirSizes()
    {
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QImage icon(prefix +
                              QStringLiteral("share/icons/hicolor/%1x%1/apps/hytrace.png").arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        QVERIFY(
            TestSupport::FileBytes(prefix + QStringLiteral("share/icons/hicolor/scalable/apps/hytrace.svg"))
                .contains("viewBox=\"0 0 64 64\""));
    }

    void menuEntry()
    {
        const QString path = prefix + QStringLiteral("share/applications/hytrace.desktop");
        const QString text = QString::fromUtf8(TestSupport::FileBytes(path));
        for (const char *line : {"Name=Hytrace\n", "Name[ja]=簡易揚水試験 (Hytrace)\n", "Exec=hytrace\n",
                                 "Icon=hytrace\n", "Type=Application\n"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty()) QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        int exitCode = 0;
        const QString output = run(validator, {path}, &exitCode);
        QVERIFY2(exitCode == 0 && output.trimmed().isEmpty(), qPrintable(output));
    }

    void installedProgramRuns()
    {
        int exitCode = 0;
        const QString output =
            run(prefix + QStringLiteral("bin/hytrace-cli"), {QStringLiteral("--help")}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
    }

    void installedProgramReachesItsPageProgram()
    {
        // The page commands run in the page program installed below libexec.
        int exitCode = 0;
        const QString output = run(prefix + QStringLiteral("bin/hytrace-cli"),
                                   {QStringLiteral("sheet"), QStringLiteral("--help")}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        QVERIFY2(output.startsWith(QStringLiteral("使い方: hytrace-cli sheet")), qPrintable(output));
    }

    void installedCopyUsesTheUsersFolder()
    {
        // The installed program reads the usage text from the data folder and writes its files in the
        // user's configuration folder; the copy in the build folder keeps its own folder.
        const QString config = dir.filePath(QStringLiteral("config/Hytrace"));
        const ProgramFolders installed =
            ChooseProgramFolders(prefix + QStringLiteral("bin"), InstalledDataFolderFromProgram(), config);
        QVERIFY(installed.Installed);
        QCOMPARE(installed.HelpFolder, prefix + QStringLiteral("share/hytrace/"));
        QCOMPARE(installed.AppFolder, config + u'/');
        const ProgramFolders built = ChooseProgramFolders(QStringLiteral(HYTRACE_BUILD_DIR "/bin"),
                                                          InstalledDataFolderFromProgram(), config);
        QVERIFY(!built.Installed);
        QCOMPARE(built.AppFolder, QStringLiteral(HYTRACE_BUILD_DIR "/bin/"));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
