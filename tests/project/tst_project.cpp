// SPDX-License-Identifier: GPL-3.0-or-later
// The project's files: LICENSE holds the licence's text, every source file git keeps names its licence
// by an SPDX line at its top (also the files another branch adds), every include names its folder, and
// the packages the Debian package builds with and depends on are those the install script names.
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using TestSupport::FileBytes;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

const QString Source = QStringLiteral(HYTRACE_SOURCE_DIR);

// Source files by their names: code, build files, scripts (the Windows installer's too), the desktop's
// and the manual pages' sources.
bool isSourceFile(const QString &path)
{
    static const QRegularExpression source(
        QStringLiteral("(\\.(cpp|h|in|cmake|sh|py|desktop|xml|qrc|rc|nsi|nsh|ps1|bat|cmd)$|(^|/"
                       ")CMakeLists\\.txt$|(^|/)Makefile$|^\\.ci/"
                       "|^debian/rules$)"));
    return source.match(path).hasMatch();
}

// The licence a file names: the metainfo is the one under a permissive licence, as AppStream wants.
QString licenceOf(const QString &path)
{
    return path.contains(QStringLiteral(".metainfo.xml")) ? QStringLiteral("FSFAP")
                                                          : QStringLiteral("GPL-3.0-or-later");
}

// The package names of a control field: no versions, alternatives apart, no substitution variables.
QSet<QString> controlPackages(const QString &control, const QString &field)
{
    const QRegularExpression re(QStringLiteral("^%1:((?:.*\\n)(?:[ \\t].*\\n)*)").arg(field),
                                QRegularExpression::MultilineOption);
    QSet<QString> names;
    const QRegularExpressionMatch m = re.match(control);
    for (const QString &item :
         m.captured(1).split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().section(u' ', 0, 0);
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("${"))) names << name;
    }
    return names;
}

// Whether the source folder is a git checkout itself: a copy of the tree (the package's build) has no
// list of its files.
bool isCheckout()
{
    const ProgramRun top =
        RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), Source, QStringLiteral("rev-parse"),
                                           QStringLiteral("--show-toplevel")});
    return top.finished && top.exitCode == 0 &&
           QFileInfo(QString::fromUtf8(top.out).trimmed()).canonicalFilePath() ==
               QFileInfo(Source).canonicalFilePath();
}

QSet<QString> scriptPackages(const QStringList &groups)
{
    const ProgramRun list = RunProgram(Source + QStringLiteral("/scripts/install-deps.sh"),
                                       QStringList{QStringLiteral("--list")} + groups);
    if (!list.finished || list.exitCode != 0) return {};
    QSet<QString> names;
    for (const QString &line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts))
        names << line;
    return names;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void licenceIsTheGplText()
    {
        const QByteArray debian = FileBytes(QStringLiteral("/usr/share/common-licenses/GPL-3"));
        if (debian.isEmpty())
            QSKIP("no /usr/share/common-licenses/GPL-3 on this system (package base-files)");
        QCOMPARE(FileBytes(Source + QStringLiteral("/LICENSE")), debian);
    }

    void everySourceFileNamesItsLicence()
    {
        if (!isCheckout()) QSKIP("the source folder is not a git checkout");
        const ProgramRun files =
            RunProgram(QStringLiteral("git"),
                       {QStringLiteral("-C"), Source, QStringLiteral("ls-files"), QStringLiteral("-z")});
        QVERIFY(files.finished && files.exitCode == 0);
        QStringList unnamed;
        int checked = 0;
        for (const QByteArray &name : files.out.split('\0')) {
            const QString path = QString::fromUtf8(name);
            if (path.isEmpty() || !QFileInfo(Source + u'/' + path).isFile()) continue;
            const QByteArray head = FileBytes(Source + u'/' + path).left(400);
            if (!isSourceFile(path) && !head.startsWith("#!")) continue;
            ++checked;
            // On the first line, or below a "#!" line or an XML declaration.
            const QList<QByteArray> lines = head.split('\n').mid(0, 3);
            static const QRegularExpression spdx(QStringLiteral("SPDX-License-Identifier: (\\S+)"));
            bool found = false;
            for (qsizetype i = 0; i < lines.size() && !found; ++i) {
                found = spdx.match(QString::fromUtf8(lines[i])).captured(1) == licenceOf(path);
                if (!lines[i].startsWith("#!") && !lines[i].startsWith("<?xml")) break;
            }
            if (!found) unnamed << path;
        }
        QVERIFY(checked > 200);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("no SPDX line: ") + unnamed.join(u' ')));
    }

    void everyIncludeNamesItsFolder()
    {
        // "core/testfile.h", never a bare "testfile.h", and the core includes only the core: what make lint
        // checks, here for the files another branch adds too.
        if (!isCheckout()) QSKIP("the source folder is not a git checkout");
        const ProgramRun check =
            RunProgram(Source + QStringLiteral("/scripts/include-folders.sh"), {QStringLiteral("--check")});
        QVERIFY(check.finished);
        QVERIFY2(check.exitCode == 0, check.err.constData());
    }

    void packageNamesThePackagesOfTheScript()
    {
        // What the package builds with is what the script installs for building and packaging, and the
        // packages named by hand for run time are the script's run group.
        const QString control = QString::fromUtf8(FileBytes(Source + QStringLiteral("/debian/control")));
        QSet<QString> build = controlPackages(control, QStringLiteral("Build-Depends"));
        QVERIFY(build.remove(QStringLiteral("debhelper-compat")));
        const QSet<QString> script = scriptPackages({QStringLiteral("build"), QStringLiteral("package")});
        QVERIFY(!script.isEmpty());
        for (const QString &package : build)
            QVERIFY2(script.contains(package), qPrintable(package));
        QCOMPARE(controlPackages(control, QStringLiteral("Depends")),
                 scriptPackages({QStringLiteral("run")}));
    }

    void oneVersionEverywhere()
    {
        // The package's changelog and the project carry the same version.
        const QString lists = QString::fromUtf8(FileBytes(Source + QStringLiteral("/CMakeLists.txt")));
        const QRegularExpressionMatch project =
            QRegularExpression(QStringLiteral("project\\(Hytrace VERSION ([0-9.]+)")).match(lists);
        QVERIFY(project.hasMatch());
        const QByteArray changelog = FileBytes(Source + QStringLiteral("/debian/changelog"));
        QVERIFY2(changelog.startsWith("hytrace (" + project.captured(1).toUtf8() + ") "), changelog.left(40));
    }
};

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
