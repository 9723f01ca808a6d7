// SPDX-License-Identifier: GPL-3.0-or-later
// Installing the built tree: the programs (stripped, as make install does), the usage text, the menu
// entry, the icon, the file types, the metainfo and the manual pages land where a Linux desktop looks for
// them; the desktop then knows test and stratum files and opens them with Hytrace; the installed program
// finds its data folder; what was installed can be removed again.
#include "app/programfolders.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::ProgramRun;
using TestSupport::RunProgram;

QString output(const ProgramRun &run)
{
    return QString::fromUtf8(run.out + run.err);
}

// The options a usage text names: "--name" and "-x", not the dash of "GL-m" or of a lone "-".
QSet<QString> optionsOf(const QString &usage)
{
    QSet<QString> options;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z0-9-]*)"));
    for (const QRegularExpressionMatch &m : option.globalMatch(usage))
        options << m.captured(1);
    return options;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString prefix;   // the installed tree as it lands on disk
    QString manifest; // the files the install listed, as make uninstall takes them

    // An environment in which the desktop's file types and menu entries are those of the installed
    // tree and the system's, with no desktop of its own (xdg-mime asks shared-mime-info directly).
    QProcessEnvironment desktop(const QString &dataDirs) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
              "XDG_SESSION_DESKTOP", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           dir.filePath(QStringLiteral("home/.local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs + QStringLiteral(":/usr/share"));
        return environment;
    }

    // The type xdg-mime gives the file: without a desktop it asks shared-mime-info through
    // File::MimeInfo; as GNOME through GLib, which, where two types claim a name, decides by content.
    QString fileType(const QString &file, const QString &dataDirs, bool gnome = false) const
    {
        QProcessEnvironment environment = desktop(dataDirs);
        if (gnome) environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        const ProgramRun run =
            RunProgram(QStringLiteral("xdg-mime"),
                       {QStringLiteral("query"), QStringLiteral("filetype"), file}, environment);
        return QString::fromUtf8(run.out).trimmed();
    }

    static void requireTool(const char *tool, const char *package)
    {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (package %2)")
                                 .arg(QLatin1String(tool), QLatin1String(package))));
    }

private slots:
    void initTestCase()
    {
        // A staged install, as a package build does it: DESTDIR in front of the prefix.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), dir.filePath(QStringLiteral("stage")));
        const ProgramRun install = RunProgram(QStringLiteral(HYTRACE_CMAKE_COMMAND),
                                              {QStringLiteral("--install"), QStringLiteral(HYTRACE_BUILD_DIR),
                                               QStringLiteral("--prefix"), QStringLiteral("/opt/hytrace"),
                                               QStringLiteral("--strip")},
                                              environment, 120000);
        QVERIFY2(install.exitCode == 0, qPrintable(output(install)));
        prefix = dir.filePath(QStringLiteral("stage/opt/hytrace/"));
        // What make install keeps for make uninstall (cmake writes it into the build folder).
        manifest = dir.filePath(QStringLiteral("installed-files.txt"));
        QVERIFY(QFile::copy(QStringLiteral(HYTRACE_BUILD_DIR "/install_manifest.txt"), manifest));
        QVERIFY(TestSupport::FileBytes(manifest).contains("/opt/hytrace/bin/hytrace\n"));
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
        QTest::newRow("file types") << QStringLiteral("share/mime/packages/hytrace.xml") << false;
        QTest::newRow("metainfo") << QStringLiteral("share/metainfo/" HYTRACE_APPSTREAM_ID ".metainfo.xml")
                                  << false;
        QTest::newRow("manual page") << QStringLiteral("share/man/man1/hytrace.1") << false;
        QTest::newRow("command-line manual page") << QStringLiteral("share/man/man1/hytrace-cli.1") << false;
        QTest::newRow("an example") << QStringLiteral("share/doc/hytrace/examples/BH1-01.HYT") << false;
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
        for (const char *line :
             {"Name=Hytrace\n", "Name[ja]=簡易揚水試験 (Hytrace)\n", "Exec=hytrace %f\n", "Icon=hytrace\n",
              "Type=Application\n", "MimeType=application/x-hytrace-test;application/x-hytrace-strata;\n"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty()) QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        const ProgramRun validated = RunProgram(validator, {path}, 120000);
        QVERIFY2(validated.exitCode == 0 && output(validated).trimmed().isEmpty(),
                 qPrintable(output(validated)));
    }

    void installedProgramRuns()
    {
        const ProgramRun usage =
            RunProgram(prefix + QStringLiteral("bin/hytrace-cli"), {QStringLiteral("--help")}, 120000);
        QVERIFY2(usage.exitCode == 0, qPrintable(output(usage)));
    }

    void programsAreStripped_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hytrace") << QStringLiteral("bin/hytrace");
        QTest::newRow("hytrace-cli") << QStringLiteral("bin/hytrace-cli");
        QTest::newRow("page program") << QStringLiteral("libexec/hytrace/hytrace-cli-pages");
    }
    void programsAreStripped()
    {
        QFETCH(QString, program);
        const ProgramRun sections =
            RunProgram(QStringLiteral("readelf"), {QStringLiteral("-S"), prefix + program});
        QVERIFY2(sections.finished && sections.exitCode == 0, qPrintable(output(sections)));
        QVERIFY(!sections.out.contains(".symtab"));
        QVERIFY(!sections.out.contains(".debug_info"));
    }

    void bothProgramsNameTheirVersionWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hytrace") << QStringLiteral("hytrace");
        QTest::newRow("hytrace-cli") << QStringLiteral("hytrace-cli");
    }
    void bothProgramsNameTheirVersionWithoutADisplay()
    {
        QFETCH(QString, program);
        QProcessEnvironment environment = desktop(QString());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const ProgramRun run =
            RunProgram(prefix + QStringLiteral("bin/") + program, {QStringLiteral("--version")}, environment);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(output(run)));
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
        QCOMPARE(lines.first(), program + QStringLiteral(" " HYTRACE_VERSION));
        QVERIFY(run.out.contains("GPL-3.0-or-later"));
        QVERIFY(run.err.isEmpty());
    }

    // Every option the usage texts name is in the manual page of its program.
    void manualPagesNameEveryOption_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("commands"); // each with its own usage text; "" the program's own
        QTest::newRow("hytrace") << QStringLiteral("hytrace") << QStringList{QString()};
        QTest::newRow("hytrace-cli") << QStringLiteral("hytrace-cli")
                                     << QStringList{QString(), "analyze", "convert", "import-logger",
                                                    "list",    "comment", "sheet",   "print"};
    }
    void manualPagesNameEveryOption()
    {
        requireTool("man", "man-db");
        QFETCH(QString, program);
        QFETCH(QStringList, commands);
        QProcessEnvironment environment = desktop(QString());
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        const QString page = prefix + QStringLiteral("share/man/man1/") + program + QStringLiteral(".1");
        const ProgramRun man = RunProgram(QStringLiteral("man"),
                                          {QStringLiteral("--warnings"), QStringLiteral("-E"),
                                           QStringLiteral("UTF-8"), QStringLiteral("-l"), page},
                                          environment);
        QVERIFY2(man.finished && man.exitCode == 0, qPrintable(output(man)));
        // troff's warnings are what lintian reports of a page.
        QVERIFY2(man.err.isEmpty(), man.err.constData());
        // troff sets "-" as a hyphen (U+2010) where the page wrote no "\-"; either way it reads "-".
        QString text = QString::fromUtf8(man.out);
        text.replace(QChar(0x2010), u'-').replace(QChar(0x2212), u'-');
        QVERIFY(text.contains(QStringLiteral(HYTRACE_VERSION)));
        QSet<QString> named;
        for (const QString &command : commands) {
            QStringList args;
            if (!command.isEmpty()) args << command;
            args << QStringLiteral("--help");
            const ProgramRun usage = RunProgram(prefix + QStringLiteral("bin/") + program, args, environment);
            QVERIFY2(usage.finished && usage.exitCode == 0, qPrintable(output(usage)));
            if (!command.isEmpty()) QVERIFY2(text.contains(command), qPrintable(command));
            named |= optionsOf(QString::fromUtf8(usage.out));
        }
        QVERIFY(named.contains(QStringLiteral("--help")) && named.contains(QStringLiteral("--version")));
        const QSet<QString> inPage = optionsOf(text);
        for (const QString &option : named)
            QVERIFY2(inPage.contains(option), qPrintable(program + u' ' + option));
    }

    void metainfoValidates()
    {
        requireTool("appstreamcli", "appstream");
        const QString metainfo =
            prefix + QStringLiteral("share/metainfo/" HYTRACE_APPSTREAM_ID ".metainfo.xml");
        const ProgramRun run = RunProgram(
            QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo});
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(output(run)));
        const QString text = QString::fromUtf8(TestSupport::FileBytes(metainfo));
        for (const QString &part : {QStringLiteral("<release version=\"" HYTRACE_VERSION "\""),
                                    QStringLiteral("<project_license>GPL-3.0-or-later</project_license>"),
                                    QStringLiteral("<summary xml:lang=\"ja\">"),
                                    QStringLiteral("<mediatype>application/x-hytrace-test</mediatype>"),
                                    QStringLiteral("<mediatype>application/x-hytrace-strata</mediatype>"),
                                    QStringLiteral("<screenshot type=\"default\">")})
            QVERIFY2(text.contains(part), qPrintable(part));
    }

    // The desktop knows test files by name and, where another program claims ".HYT" too, by content;
    // stratum files by name; and opens both with Hytrace.
    void desktopKnowsTheFileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("example"); // a file of examples/, or the bytes of the file
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeBesideAnotherProgram"); // when another program claims *.HYT
        const QString test = QStringLiteral("application/x-hytrace-test");
        const QString other = QStringLiteral("application/x-other-hyt");
        QTest::newRow("HYT002") << "BH1-01.HYT"
                                << "pumping.HYT" << test << test;
        QTest::newRow("HYT001") << "B-3.HYT"
                                << "old-hyt001.HYT" << test << test;
        QTest::newRow("HYTM01") << "B-5.HYT"
                                << "old-hytm01.HYT" << test << test;
        QTest::newRow("headerless") << "B-4.HYT"
                                    << "old-headerless.HYT" << test << test;
        QTest::newRow("name in lower case") << "bh1-01.hyt"
                                            << "pumping.HYT" << test << test;
        QTest::newRow("HYT002 without a name") << "BH1-01"
                                               << "pumping.HYT" << test << test;
        QTest::newRow("headerless without a name") << "B-4"
                                                   << "old-headerless.HYT" << test << test;
        QTest::newRow("the other program's file") << "X.HYT"
                                                  << "=binary" << test << other;
        QTest::newRow("stratum file") << "BH1.CLM"
                                      << "=1.5,\"表土\"\r\n"
                                      << "application/x-hytrace-strata"
                                      << "application/x-hytrace-strata";
    }
    void desktopKnowsTheFileTypes()
    {
        requireTool("xdg-mime", "xdg-utils");
        requireTool("mimetype", "libfile-mimeinfo-perl");
        requireTool("update-mime-database", "shared-mime-info");
        QFETCH(QString, name);
        QFETCH(QString, example);
        QFETCH(QString, type);
        QFETCH(QString, typeBesideAnotherProgram);
        // The desktop's caches of the installed tree, as make install makes them.
        const QString data = prefix + QStringLiteral("share");
        const ProgramRun mime = RunProgram(QStringLiteral("update-mime-database"),
                                           {data + QStringLiteral("/mime")}, desktop(data));
        QVERIFY2(mime.finished && mime.exitCode == 0 && mime.err.isEmpty(), qPrintable(output(mime)));
        // Another program's type for the same name, without content rules, in the same tree as ours and
        // read before it: where the content decides nothing, the name gives the other type.
        const QString both = dir.filePath(QStringLiteral("both/share"));
        QVERIFY(QDir().mkpath(both + QStringLiteral("/mime/packages")));
        QVERIFY(TestSupport::WriteFileBytes(
            both + QStringLiteral("/mime/packages/aa-other.xml"),
            "<?xml version=\"1.0\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<mime-type type=\"application/x-other-hyt\"><glob "
            "pattern=\"*.hyt\"/></mime-type>\n</mime-info>\n"));
        QFile::remove(both + QStringLiteral("/mime/packages/hytrace.xml"));
        QVERIFY(QFile::copy(data + QStringLiteral("/mime/packages/hytrace.xml"),
                            both + QStringLiteral("/mime/packages/hytrace.xml")));
        QCOMPARE(RunProgram(QStringLiteral("update-mime-database"), {both + QStringLiteral("/mime")},
                            desktop(both))
                     .exitCode,
                 0);

        const QString folder = dir.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + u'/' + name;
        const QByteArray bytes =
            example == u"=binary" ? QByteArray("\x01\x02MZ\x00\x00other", 12)
            : example.startsWith(u'=')
                ? TestSupport::Cp932Bytes(example.mid(1))
                : TestSupport::FileBytes(QStringLiteral(HYTRACE_EXAMPLES_DIR "/") + example);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(TestSupport::WriteFileBytes(file, bytes));
        QCOMPARE(fileType(file, data), type);
        requireTool("gio", "libglib2.0-bin");
        QCOMPARE(fileType(file, both, true), typeBesideAnotherProgram);
    }

    void desktopOpensBothTypesWithHytrace()
    {
        requireTool("xdg-mime", "xdg-utils");
        requireTool("update-desktop-database", "desktop-file-utils");
        const QString data = prefix + QStringLiteral("share");
        const ProgramRun cache =
            RunProgram(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")});
        QVERIFY2(cache.finished && cache.exitCode == 0, qPrintable(output(cache)));
        for (const char *type : {"application/x-hytrace-test", "application/x-hytrace-strata"}) {
            const ProgramRun run = RunProgram(
                QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)}, desktop(data));
            QCOMPARE(QString::fromUtf8(run.out).trimmed(), QStringLiteral("hytrace.desktop"));
        }
    }

    void installedProgramReachesItsPageProgram()
    {
        // The page commands run in the page program installed below libexec.
        const ProgramRun usage = RunProgram(prefix + QStringLiteral("bin/hytrace-cli"),
                                            {QStringLiteral("sheet"), QStringLiteral("--help")}, 120000);
        QVERIFY2(usage.exitCode == 0, qPrintable(output(usage)));
        QVERIFY2(output(usage).startsWith(QStringLiteral("使い方: hytrace-cli sheet")),
                 qPrintable(output(usage)));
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

    // Last: make uninstall takes away every file the install put there, and the program's own folders.
    void uninstallRemovesWhatWasInstalled()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), dir.filePath(QStringLiteral("stage")));
        const ProgramRun run =
            RunProgram(QStringLiteral(HYTRACE_CMAKE_COMMAND),
                       {QStringLiteral("-DHYTRACE_MANIFEST=") + manifest,
                        QStringLiteral("-DHYTRACE_PREFIX=/opt/hytrace"), QStringLiteral("-P"),
                        QStringLiteral(HYTRACE_SOURCE_DIR "/cmake/HytraceUninstall.cmake")},
                       environment);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(output(run)));
        QStringList left;
        // The desktop caches the tests above made are no files of the install.
        for (QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next().mid(prefix.size());
            if (!file.startsWith(QStringLiteral("share/mime/")) &&
                !file.startsWith(QStringLiteral("share/applications/mimeinfo.cache")))
                left << file;
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("share/hytrace")));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("libexec/hytrace")));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("share/doc/hytrace")));
        QVERIFY(!QFileInfo::exists(manifest));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
