// hytrace-cli draws its pages with Qt Gui alone: the program as built loads neither Qt Widgets nor
// Qt Print Support (nor, through them, the printer layer).
#include "testsupport.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestCliLinks)
#include "tst_clilinks.moc"
