// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli draws its pages with Qt Gui alone: the program as built loads neither Qt Widgets nor
// Qt Print Support (nor, through them, the printer layer). The program itself loads Qt Core alone; the
// commands that draw pages run in the page program beside it, which it becomes with the same arguments.
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

QByteArray loadedLibraries(const QString &program)
{
    // ldd lists every shared library the program loads, those of its libraries included.
    const ProgramRun run = RunProgram(QStringLiteral("ldd"), {program});
    if (!run.finished || run.exitCode != 0) qFatal("ldd %s: %s", qPrintable(program), run.err.constData());
    return run.out;
}

[[maybe_unused]] QString example(const char *name)
{
    return QStringLiteral(HYTRACE_EXAMPLES_DIR "/") + QLatin1String(name);
}
} // namespace

class TestCliLinks : public QObject
{
    Q_OBJECT

private slots:
    void loadsNoWidgetsNorPrintSupport()
    {
        // ldd lists every shared library the program loads, those of its libraries included.
        const TestSupport::ProgramRun run =
            TestSupport::RunProgram(QStringLiteral("ldd"), {QStringLiteral(HYTRACE_CLI_PATH)});
        QVERIFY2(run.started && run.finished && run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("libQt6Core.so"), run.out.constData());
        QVERIFY2(!run.out.contains("libQt6Widgets.so"), run.out.constData());
        QVERIFY2(!run.out.contains("libQt6PrintSupport.so"), run.out.constData());
        QVERIFY2(!run.out.contains("libcups.so"), run.out.constData());
    }

    void loadsQtCoreAlone()
    {
        const QByteArray libraries = loadedLibraries(QStringLiteral(HYTRACE_CLI_PATH));
        QVERIFY2(libraries.contains("libQt6Core.so"), libraries.constData());
        for (const char *library :
             {"libQt6Gui.so", "libfontconfig.so", "libfreetype.so", "libX11.so", "libGL"})
            QVERIFY2(!libraries.contains(library), qPrintable(QLatin1String(library) + u'\n' + libraries));
    }

#ifdef HYTRACE_CLI_PAGES_PATH
    void pageProgramLoadsNoWidgetsNorPrintSupport()
    {
        const QByteArray libraries = loadedLibraries(QStringLiteral(HYTRACE_CLI_PAGES_PATH));
        QVERIFY2(libraries.contains("libQt6Gui.so"), libraries.constData());
        for (const char *library : {"libQt6Widgets.so", "libQt6PrintSupport.so", "libcups.so"})
            QVERIFY2(!libraries.contains(library), qPrintable(QLatin1String(library) + u'\n' + libraries));
    }

    void pageCommandsEndAsThePageProgramEnds_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("sheet usage") << QStringList{QStringLiteral("sheet"), QStringLiteral("--help")};
        QTest::newRow("sheet without output") << QStringList{QStringLiteral("sheet"), example("BH1-01.HYT")};
        QTest::newRow("sheet of a missing file")
            << QStringList{QStringLiteral("sheet"), example("none.HYT"), QStringLiteral("-o"),
                           QDir::temp().filePath(QStringLiteral("hytrace-clilinks-none.pdf"))};
        QTest::newRow("print usage") << QStringList{QStringLiteral("print"), QStringLiteral("-h")};
        QTest::newRow("print without series") << QStringList{QStringLiteral("print")};
        QTest::newRow("list to a PDF of a missing selection")
            << QStringList{QStringLiteral("list"), QStringLiteral("--selection"), example("none.DAT"),
                           QStringLiteral("-o"), QStringLiteral("x.pdf")};
    }

    void pageCommandsEndAsThePageProgramEnds()
    {
        // Both ways the same exit code and the same bytes on both outputs: the arguments arrive unchanged.
        QFETCH(QStringList, args);
        const ProgramRun front = RunProgram(QStringLiteral(HYTRACE_CLI_PATH), args);
        const ProgramRun pages = RunProgram(QStringLiteral(HYTRACE_CLI_PAGES_PATH), args);
        QVERIFY(front.finished && pages.finished);
        QCOMPARE(front.exitCode, pages.exitCode);
        QCOMPARE(front.out, pages.out);
        QCOMPARE(front.err, pages.err);
        QVERIFY(!front.out.isEmpty() || !front.err.isEmpty());
    }

    void pageProgramFoundBesideTheProgramsOwnFile()
    {
        // A link to the program (in a folder of its own) still finds the page program beside the
        // program's file; a copy of the program without it says so and draws nothing.
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("link/hytrace-cli"));
        const QString copy = dir.filePath(QStringLiteral("copy/bin/hytrace-cli"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("link")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("copy/bin")));
        QVERIFY(QFile::link(QStringLiteral(HYTRACE_CLI_PATH), link));
        QVERIFY(QFile::copy(QStringLiteral(HYTRACE_CLI_PATH), copy));
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const QStringList sheet{QStringLiteral("sheet"), example("BH1-01.HYT"), QStringLiteral("-o"), pdf};

        const ProgramRun linked = RunProgram(link, sheet);
        QVERIFY2(linked.finished && linked.exitCode == 0, linked.err.constData());
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::remove(pdf));

        const ProgramRun alone = RunProgram(copy, sheet);
        QVERIFY(alone.finished);
        QCOMPARE(alone.exitCode, 1);
        QVERIFY2(
            alone.err.startsWith(QStringLiteral("頁を描くプログラム %1/copy/bin/").arg(dir.path()).toUtf8()),
            alone.err.constData());
        QVERIFY2(alone.err.contains("hytrace-cli-pages を起動できません: "), alone.err.constData());
        QVERIFY(alone.out.isEmpty());
        QVERIFY(!QFile::exists(pdf));

        // The commands that read and write files alone need no page program.
        const QStringList analyze{QStringLiteral("analyze"), example("BH1-01.HYT")};
        const ProgramRun analyzed = RunProgram(copy, analyze);
        QVERIFY2(analyzed.finished && analyzed.exitCode == 0, analyzed.err.constData());
        QCOMPARE(analyzed.out, RunProgram(QStringLiteral(HYTRACE_CLI_PATH), analyze).out);
    }
#endif
};

QTEST_GUILESS_MAIN(TestCliLinks)
#include "tst_clilinks.moc"
