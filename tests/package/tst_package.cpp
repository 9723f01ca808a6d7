// The Debian package of `make package`: the installed tree below /usr, owned by root, and the packages
// the programs need at run time among its dependencies, every library they link included.
#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::ProgramRun;
using TestSupport::RunProgram;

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
        const ProgramRun cpack =
            RunProgram(QStringLiteral(HYTRACE_CPACK_COMMAND),
                       {QStringLiteral("--config"), QStringLiteral(HYTRACE_BUILD_DIR "/CPackConfig.cmake"),
                        QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), dir.path()},
                       300000);
        QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(failure(cpack)));
        const QStringList debs = QDir(dir.path()).entryList({QStringLiteral("hytrace_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb = dir.filePath(debs.first());
        depends = packageNames(field(QStringLiteral("Depends")));
        const ProgramRun list = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QVERIFY2(list.finished && list.exitCode == 0, qPrintable(failure(list)));
        contents = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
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
