// SPDX-License-Identifier: GPL-3.0-or-later
// ファイル → ロガーデータ取込… in the running program: the file asked for, the dialog shown modal, its
// readings in the window on OK; a cancelled file dialog changes nothing.
#include "app/hytraceapp.h"
#include "logger/loggerimportdialog.h"
#include "logger/loggerplot.h"
#include "tests/support/loggerfixture.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"
#include "ui/main/navigation.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestLoggerMenu : public QObject
{
    Q_OBJECT

private slots:
    void importThroughTheMenu()
    {
        QTemporaryDir dir;
        auto app = std::make_unique<HytraceApp>(dir.path());
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *dialogs = scripted.get();
        app->setDialogs(std::move(scripted));
        app->startUp();
        Hytest &window = app->mainWindow();
        const auto wl2 = [&window](int i) {
            return TestSupport::Control<QLineEdit>(&window, ControlName("wl2", i));
        };

        dialogs->cancel();
        window.command(QStringLiteral("mnuLogger"))->trigger();
        QCOMPARE(dialogs->asked.back().caption, QStringLiteral("ロガーデータ取込"));
        QCOMPARE(dialogs->asked.back().filters, LoggerImportDialog::fileFilters());
        QVERIFY(wl2(1)->text().isEmpty());
        QCOMPARE(app->session().document.Modified, int16_t(0));

        const QString logger = dir.filePath(QStringLiteral("logger.csv"));
        TestSupport::LoggerCurve curve;
        curve.recoveryMinutes = 20;
        QVERIFY(TestSupport::WriteFileBytes(
            logger,
            TestSupport::LoggerFileBytes(TestSupport::SampleCurve(curve, 10), TestSupport::LoggerLayout{})));
        dialogs->choose(logger);
        bool shown = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<LoggerImportDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            poll.stop();
            shown = true;
            auto *plot = TestSupport::Control<LoggerPlot>(d, QStringLiteral("LoggerPlot"));
            plot->setFocus(Qt::TabFocusReason);
            QTest::keyClick(plot, Qt::Key_Return);
        });
        poll.start(20);
        window.command(QStringLiteral("mnuLogger"))->trigger();
        QVERIFY(shown);
        QCOMPARE(wl2(1)->text(), QStringLiteral("4.678")); // 2 m + 1.5 log10(1 + 60 / 1)
        QCOMPARE(app->session().document.Modified, int16_t(1));
        QCOMPARE(dialogs->unanswered, 0);
        app->session().document.Modified = 0; // no save prompt at the end
    }
};

QTEST_MAIN(TestLoggerMenu)
#include "tst_loggermenu.moc"
