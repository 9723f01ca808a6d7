// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package of `make package`, built by dpkg-buildpackage: lintian accepts it, it holds the
// installed tree below /usr owned by root with its copyright, changelog, manual pages, file types and
// metainfo, its programs are hardened and name their version, and the packages the programs need at
// run time are among its dependencies, every library they link included.
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::ProgramRun;
using TestSupport::RunProgram;

// The lintian overrides of the package: each must say why, in a comment just above it.
const char *const OverrideFiles[] = {"debian/hytrace.lintian-overrides", "debian/source/lintian-overrides"};

QString failure(const ProgramRun &run)
{
    return QString::fromLocal8Bit(run.out + run.err);
}

// The package names of a Depends field, without their versions and alternatives kept apart.
QSet<QString> packageNames(const QString &depends)
{
    QSet<QString> names;
    for (const QString &item : depends.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        names << item.trimmed().section(u' ', 0, 0);
    return names;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString deb;
    QString changes; // the .changes of the build: the source and binary packages together
    QSet<QString> depends;
    QStringList contents; // one line of dpkg-deb -c a file or folder

    QString field(const QString &name)
    {
        const ProgramRun run = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name});
        if (!run.finished || run.exitCode != 0) return {};
        return QString::fromUtf8(run.out).trimmed();
    }

    QString unpacked;

    // The package's files below unpacked; true when they are there.
    bool unpack()
    {
        if (!unpacked.isEmpty()) return true;
        const QString to = dir.filePath(QStringLiteral("unpacked"));
        const ProgramRun extract = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, to});
        if (!extract.finished || extract.exitCode != 0) {
            qWarning("%s", qPrintable(failure(extract)));
            return false;
        }
        unpacked = to;
        return true;
    }

private slots:
    void initTestCase()
    {
        // The way `make package` builds it, in the same folder (a second build reuses ccache's objects).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("JOBS"), QStringLiteral("4"));
        const QString out = QStringLiteral(HYTRACE_BUILD_DIR "/package");
        const ProgramRun build = RunProgram(QStringLiteral(HYTRACE_SOURCE_DIR "/scripts/build-package.sh"),
                                            {out}, environment, 1500000);
        QVERIFY2(build.finished && build.exitCode == 0, qPrintable(failure(build).right(20000)));
        const QStringList debs =
            QDir(out).entryList({QStringLiteral("hytrace_" HYTRACE_VERSION "_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb = QDir(out).filePath(debs.first());
        const QStringList changesFiles =
            QDir(out).entryList({QStringLiteral("hytrace_" HYTRACE_VERSION "_*.changes")}, QDir::Files);
        QCOMPARE(changesFiles.size(), 1);
        changes = QDir(out).filePath(changesFiles.first());
        QVERIFY(dir.isValid());
        depends = packageNames(field(QStringLiteral("Depends")));
        const ProgramRun list = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QVERIFY2(list.finished && list.exitCode == 0, qPrintable(failure(list)));
        contents = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
    }

    void lintianAcceptsIt()
    {
        // The source and the binary packages, pedantic: no error and no warning; the lower levels are
        // printed for whoever reads the log.
        const ProgramRun lintian = RunProgram(QStringLiteral("lintian"),
                                              {QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                               QStringLiteral("--fail-on"), QStringLiteral("none"), changes},
                                              300000);
        QVERIFY2(lintian.started, "lintian is not installed (package lintian)");
        QVERIFY2(lintian.finished && lintian.exitCode == 0, qPrintable(failure(lintian)));
        QStringList reported;
        for (const QString &line : QString::fromUtf8(lintian.out).split(u'\n', Qt::SkipEmptyParts)) {
            qInfo("lintian: %s", qPrintable(line));
            if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")))
                reported << line;
        }
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

    void everyOverrideSaysWhy()
    {
        for (const char *name : OverrideFiles) {
            const QString text = QString::fromUtf8(
                TestSupport::FileBytes(QStringLiteral(HYTRACE_SOURCE_DIR "/") + QLatin1String(name)));
            bool explained = false;
            for (const QString &line : text.split(u'\n')) {
                if (line.startsWith(u'#')) {
                    explained = true;
                } else if (!line.trimmed().isEmpty()) {
                    QVERIFY2(explained, qPrintable(QLatin1String(name) + QStringLiteral(": ") + line));
                    explained = false;
                }
            }
        }
    }

    void namesItself()
    {
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("hytrace"));
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(HYTRACE_VERSION));
        QVERIFY(deb.endsWith(QStringLiteral("hytrace_" HYTRACE_VERSION "_") +
                             field(QStringLiteral("Architecture")) + QStringLiteral(".deb")));
    }

    void holdsTheInstalledTree_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << QStringLiteral("./usr/bin/hytrace");
        QTest::newRow("command-line program") << QStringLiteral("./usr/bin/hytrace-cli");
        QTest::newRow("command-line page program")
            << QStringLiteral("./usr/libexec/hytrace/hytrace-cli-pages");
        QTest::newRow("usage text") << QStringLiteral("./usr/share/hytrace/HYTreadme.txt");
        QTest::newRow("menu entry") << QStringLiteral("./usr/share/applications/hytrace.desktop");
        QTest::newRow("scalable icon")
            << QStringLiteral("./usr/share/icons/hicolor/scalable/apps/hytrace.svg");
        QTest::newRow("48 pixel icon") << QStringLiteral("./usr/share/icons/hicolor/48x48/apps/hytrace.png");
        QTest::newRow("copyright") << QStringLiteral("./usr/share/doc/hytrace/copyright");
        QTest::newRow("changelog") << QStringLiteral("./usr/share/doc/hytrace/changelog.gz");
        QTest::newRow("manual page") << QStringLiteral("./usr/share/man/man1/hytrace.1.gz");
        QTest::newRow("command-line manual page") << QStringLiteral("./usr/share/man/man1/hytrace-cli.1.gz");
        QTest::newRow("file types") << QStringLiteral("./usr/share/mime/packages/hytrace.xml");
        QTest::newRow("metainfo") << QStringLiteral("./usr/share/metainfo/" HYTRACE_APPSTREAM_ID
                                                    ".metainfo.xml");
        QTest::newRow("an example") << QStringLiteral("./usr/share/doc/hytrace/examples/pumping.HYT");
    }

    void holdsTheInstalledTree()
    {
        QFETCH(QString, path);
        QStringList lines;
        for (const QString &line : contents)
            if (line.section(u' ', -1) == path) lines << line;
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(u'-'), qPrintable(lines.first())); // a plain file
    }

    void everythingBelowUsrOwnedByRoot()
    {
        QVERIFY(!contents.isEmpty());
        for (const QString &line : contents) {
            QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
            const QString path = line.section(u' ', -1);
            QVERIFY2(path == u"./" || path.startsWith(QStringLiteral("./usr/")), qPrintable(line));
        }
    }

    void dependsOnWhatTheProgramLoads_data()
    {
        QTest::addColumn<QString>("package");
        QTest::newRow("print system library, loaded by name") << QStringLiteral("libcups2");
        QTest::newRow("gothic faces") << QStringLiteral("fonts-ipafont-gothic");
        QTest::newRow("mincho faces") << QStringLiteral("fonts-ipafont-mincho");
        QTest::newRow("Qt's Japanese texts") << QStringLiteral("qt6-translations-l10n");
        QTest::newRow("Qt widgets") << QStringLiteral("libqt6widgets6");
        QTest::newRow("Qt print support") << QStringLiteral("libqt6printsupport6");
    }

    void dependsOnWhatTheProgramLoads()
    {
        QFETCH(QString, package);
        QVERIFY2(depends.contains(package), qPrintable(QStringList(depends.values()).join(u' ')));
    }

    void dependsOnEveryLinkedLibrary()
    {
        // Every shared library any program names is in a package the package depends on.
        QVERIFY(unpack());
        for (const char *program :
             {"usr/bin/hytrace", "usr/bin/hytrace-cli", "usr/libexec/hytrace/hytrace-cli-pages"}) {
            const ProgramRun elf = RunProgram(
                QStringLiteral("readelf"), {QStringLiteral("-d"), unpacked + u'/' + QLatin1String(program)});
            QVERIFY2(elf.finished && elf.exitCode == 0, qPrintable(failure(elf)));
            const QRegularExpression needed(
                QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
            int count = 0;
            for (const QRegularExpressionMatch &m : needed.globalMatch(QString::fromUtf8(elf.out))) {
                ++count;
                const QString library = m.captured(1);
                const ProgramRun owner =
                    RunProgram(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), library});
                QVERIFY2(owner.finished && owner.exitCode == 0, qPrintable(library));
                bool found = false;
                for (const QString &line : QString::fromUtf8(owner.out).split(u'\n', Qt::SkipEmptyParts))
                    for (const QString &p : line.section(u':', 0, 0).split(u','))
                        found = found || depends.contains(p.trimmed());
                QVERIFY2(found,
                         qPrintable(QStringLiteral("%1 needs %2 (%3)")
                                        .arg(QLatin1String(program), library, QString::fromUtf8(owner.out))));
            }
            QVERIFY(count > 0);
        }
    }

    void needsNoQtCharts()
    {
        // The details window draws its plot itself: Qt Charts is neither linked nor a dependency.
        QVERIFY(unpack());
        QVERIFY2(!depends.contains(QStringLiteral("libqt6charts6")),
                 qPrintable(QStringList(depends.values()).join(u' ')));
        const ProgramRun elf = RunProgram(
            QStringLiteral("readelf"), {QStringLiteral("-d"), unpacked + QStringLiteral("/usr/bin/hytrace")});
        QVERIFY2(elf.finished && elf.exitCode == 0, qPrintable(failure(elf)));
        QVERIFY2(elf.out.contains("libQt6Widgets.so") && !elf.out.contains("libQt6Charts"),
                 elf.out.constData());
    }

    void copyrightIsMachineReadable()
    {
        QVERIFY(unpack());
        const QString copyright = QString::fromUtf8(
            TestSupport::FileBytes(unpacked + QStringLiteral("/usr/share/doc/hytrace/copyright")));
        QVERIFY(copyright.startsWith(
            QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(copyright.contains(QStringLiteral("\nFiles: *\n")));
        QVERIFY(copyright.contains(QStringLiteral("\nLicense: GPL-3+\n")));
        QVERIFY(copyright.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
    }

    void changelogNamesTheVersion()
    {
        QVERIFY(unpack());
        const ProgramRun log = RunProgram(QStringLiteral("zcat"),
                                          {unpacked + QStringLiteral("/usr/share/doc/hytrace/changelog.gz")});
        QVERIFY2(log.finished && log.exitCode == 0, qPrintable(failure(log)));
        QVERIFY2(log.out.startsWith("hytrace (" HYTRACE_VERSION ") "), log.out.constData());
    }

    void programsAreHardened_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hytrace") << QStringLiteral("usr/bin/hytrace");
        QTest::newRow("hytrace-cli") << QStringLiteral("usr/bin/hytrace-cli");
        QTest::newRow("page program") << QStringLiteral("usr/libexec/hytrace/hytrace-cli-pages");
    }
    void programsAreHardened()
    {
        // Position independent, relocations read-only and bound at start, the stack protected and
        // the checked string functions in: Debian's hardening flags.
        QFETCH(QString, program);
        QVERIFY(unpack());
        const ProgramRun elf =
            RunProgram(QStringLiteral("readelf"),
                       {QStringLiteral("-W"), QStringLiteral("-h"), QStringLiteral("-l"),
                        QStringLiteral("-d"), QStringLiteral("--dyn-syms"), unpacked + u'/' + program});
        QVERIFY2(elf.finished && elf.exitCode == 0, qPrintable(failure(elf)));
        const QString text = QString::fromUtf8(elf.out);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Type:\\s+DYN"))));
        QVERIFY(text.contains(QStringLiteral("GNU_RELRO")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\(FLAGS(_1)?\\).*\\bNOW\\b"))));
        QVERIFY(text.contains(QStringLiteral("__stack_chk_fail")));
        QVERIFY(!text.contains(QStringLiteral(".symtab")));
    }

    void programsNameTheirVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hytrace") << QStringLiteral("hytrace");
        QTest::newRow("hytrace-cli") << QStringLiteral("hytrace-cli");
    }
    void programsNameTheirVersion()
    {
        QFETCH(QString, program);
        QVERIFY(unpack());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const ProgramRun run = RunProgram(unpacked + QStringLiteral("/usr/bin/") + program,
                                          {QStringLiteral("--version")}, environment);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(failure(run)));
        QVERIFY(run.out.startsWith((program + QStringLiteral(" " HYTRACE_VERSION "\n")).toUtf8()));
    }

    void metainfoAndFileTypesAreValid()
    {
        QVERIFY(unpack());
        const ProgramRun metainfo = RunProgram(
            QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             unpacked + QStringLiteral("/usr/share/metainfo/" HYTRACE_APPSTREAM_ID ".metainfo.xml")});
        QVERIFY2(metainfo.started, "appstreamcli is not installed (package appstream)");
        QVERIFY2(metainfo.finished && metainfo.exitCode == 0, qPrintable(failure(metainfo)));
        QVERIFY(TestSupport::FileBytes(
                    unpacked + QStringLiteral("/usr/share/metainfo/" HYTRACE_APPSTREAM_ID ".metainfo.xml"))
                    .contains("<release version=\"" HYTRACE_VERSION "\""));
        // update-mime-database reads the package's types without a complaint.
        const QString mime = unpacked + QStringLiteral("/usr/share/mime");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), unpacked + QStringLiteral("/usr/share"));
        const ProgramRun types = RunProgram(QStringLiteral("update-mime-database"), {mime}, environment);
        QVERIFY2(types.finished && types.exitCode == 0 && types.err.isEmpty(), qPrintable(failure(types)));
        QVERIFY(QFileInfo::exists(mime + QStringLiteral("/application/x-hytrace-test.xml")));
        QVERIFY(QFileInfo::exists(mime + QStringLiteral("/application/x-hytrace-strata.xml")));
    }

    void installedProgramDrawsPagesAndReadsFiles()
    {
        // The command-line program as unpacked finds its page program by its own place.
        QVERIFY(unpack());
        const QString cli = unpacked + QStringLiteral("/usr/bin/hytrace-cli");
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const ProgramRun sheet =
            RunProgram(cli, {QStringLiteral("sheet"), QStringLiteral(HYTRACE_EXAMPLES_DIR "/BH1-01.HYT"),
                             QStringLiteral("-o"), pdf});
        QVERIFY2(sheet.finished && sheet.exitCode == 0, qPrintable(failure(sheet)));
        QVERIFY(TestSupport::FileBytes(pdf).startsWith("%PDF-"));
        const ProgramRun analyze =
            RunProgram(cli, {QStringLiteral("analyze"), QStringLiteral(HYTRACE_EXAMPLES_DIR "/BH1-01.HYT")});
        QVERIFY2(analyze.finished && analyze.exitCode == 0, qPrintable(failure(analyze)));
        QVERIFY(analyze.out.startsWith("{"));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
