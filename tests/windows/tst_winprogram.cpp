// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program as a person uses it, on the Windows platform (under Wine on the build machine):
// its main window opens as a real window of the system, a test file is opened and saved under a name of
// any language, and the data sheet preview prints the sheet through Qt's Windows print support into a
// PDF file. With HYTRACE_WINDOWS_OUT set, the window's picture and the PDF are left in that folder.
#include "app/hytraceapp.h"
#include "app/programfolders.h"
#include "core/testfile.h"
#include "settings/printerlayer.h"
#include "sheet/frmview.h"
#include "tests/support/testsupport.h"
#include "ui/common/dialogs.h"
#include "ui/details/frmdetails.h"
#include "ui/main/hytest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

using TestSupport::FileBytes;

const QString Examples = QStringLiteral(HYTRACE_EXAMPLES_DIR);

QString outputFolder()
{
    return qEnvironmentVariable("HYTRACE_WINDOWS_OUT");
}

FrmView *openPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<FrmView *>(w)) return view;
    return nullptr;
}

} // namespace

class TestWinProgram : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<HytraceApp> m_app;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        SetUpApplication(*qApp);
        m_app = std::make_unique<HytraceApp>(m_dir.path());
        auto scripted = std::make_unique<ScriptedDialogs>();
        m_dialogs = scripted.get();
        m_app->setDialogs(std::move(scripted));
        m_app->startUp();
    }

    void cleanupTestCase()
    {
        m_app->mainWindow().close();
        m_app.reset();
    }

    void mainWindowIsAWindowOfTheSystem()
    {
        Hytest &w = m_app->mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto hwnd = reinterpret_cast<HWND>(w.winId());
        QVERIFY(IsWindow(hwnd));
        QVERIFY(IsWindowVisible(hwnd));
        wchar_t title[256] = {};
        GetWindowTextW(hwnd, title, 256);
        QCOMPARE(QString::fromWCharArray(title), QStringLiteral("簡易揚水試験 - 新規データ"));
        RECT r = {};
        QVERIFY(GetClientRect(hwnd, &r));
        QVERIFY(r.right - r.left > 300 && r.bottom - r.top > 300);
        if (!outputFolder().isEmpty())
            QVERIFY(w.grab().save(outputFolder() + QStringLiteral("/mainwindow.png")));
    }

    void opensAndSavesATestFile()
    {
        const QString opened = m_dir.filePath(QStringLiteral("試験①.HYT"));
        QVERIFY(QFile::copy(Examples + QStringLiteral("/BH1-00.HYT"), opened));
        Hytest &w = m_app->mainWindow();
        m_dialogs->choose(opened);
        w.command(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(m_app->session().document.DocumentPath, opened);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("TxtKenmei"))->text(),
                 QStringLiteral("BH1 現場透水試験"));
        QCOMPARE(w.windowTitle(), QStringLiteral("簡易揚水試験 - ") + opened);

        // Saved under a name code page 932 cannot carry, then saved over once more.
        const QString saved = m_dir.filePath(QStringLiteral("保存_한글_Ω.HYT"));
        m_dialogs->choose(saved);
        w.command(QStringLiteral("mnuSaveAs"))->trigger();
        TestRecord savedRecord, openedRecord;
        QVERIFY(ReadTestFile(saved, savedRecord).ok);
        QVERIFY(ReadTestFile(opened, openedRecord).ok);
        QCOMPARE(savedRecord.SurveyName, openedRecord.SurveyName);
        QCOMPARE(savedRecord.RecLevel, openedRecord.RecLevel);
        QCOMPARE(FileBytes(saved), TestSupport::Cp932Bytes(TestFileText(m_app->session().test)));
        w.findChild<QLineEdit *>(QStringLiteral("TxtKenmei"))->setText(QStringLiteral("BH1 再試験"));
        w.command(QStringLiteral("mnuSave"))->trigger();
        TestRecord back;
        QVERIFY(ReadTestFile(saved, back).ok);
        QCOMPARE(back.SurveyName, QStringLiteral("BH1 再試験"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral(".HYT")).size(), 2);
    }

    // A ".HYT" file opened from the Explorer starts the program with the file: opened as by the open command.
    void opensTheFileItStartsWith()
    {
        const QString file = m_dir.filePath(QStringLiteral("関連付け.HYT"));
        QVERIFY(QFile::copy(Examples + QStringLiteral("/BH1-01.HYT"), file));
        m_app->mainWindow().openTestFile(file);
        QCOMPARE(m_app->session().document.DocumentPath, file);
        QCOMPARE(m_app->mainWindow().windowTitle(), QStringLiteral("簡易揚水試験 - ") + file);
    }

    // The analysis details window follows the test in a window of its own, its plot drawn by the program.
    void showsTheAnalysisDetails()
    {
        m_app->mainWindow().command(QStringLiteral("mnuDetails"))->trigger();
        FrmDetails *details = m_app->detailsWindow();
        QVERIFY(details);
        QVERIFY(QTest::qWaitForWindowExposed(details));
        QVERIFY(IsWindowVisible(reinterpret_cast<HWND>(details->winId())));
        if (!outputFolder().isEmpty())
            QVERIFY(details->grab().save(outputFolder() + QStringLiteral("/details.png")));
        details->close();
    }

    void printsTheSheetToPdf()
    {
        const QString pdf =
            (outputFolder().isEmpty() ? m_dir.path() : outputFolder()) + QStringLiteral("/printed.pdf");
        QFile::remove(pdf);
        m_app->printerLayer().setOutputPdf(pdf);
        m_app->mainWindow().command(QStringLiteral("mnuDSheet"))->trigger();
        FrmView *view = openPreview();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        const QByteArray bytes = FileBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Type /Page"));
        QVERIFY2(bytes.contains("IPAMincho") || bytes.contains("MS-Mincho") || bytes.contains("MSMincho"),
                 "the sheet's face is embedded");
    }

    // The printers are the Windows spooler's (under Wine, the CUPS queues it takes over): each with its
    // driver and port, and a sheet printed on one goes to the spooler as a job of the test file's name.
    void printsOnTheSpoolersPrinter()
    {
        PrinterLayer &printer = m_app->printerLayer();
        const QList<InstalledPrinter> printers = printer.installedPrinters();
        if (printers.isEmpty()) QSKIP("the system has no printer");
        for (const InstalledPrinter &p : printers) {
            QVERIFY(!p.deviceName.isEmpty());
            QVERIFY2(!p.port.isEmpty(), qPrintable(p.deviceName));
        }
        printer.setOutputPdf(QString());
        QVERIFY(printer.selectPrinter(printers.first().deviceName));
        QCOMPARE(printer.port(), printers.first().port);
        QVERIFY(printer.setPaperSize(9)); // A4
        QCOMPARE(printer.paperSize(), 9);
        QVERIFY(printer.setPaperBin(7)); // every printer chooses its tray by itself
        QVERIFY(printer.paperBin() > 0);
        QVERIFY(printer.setCopies(1));
        m_app->mainWindow().command(QStringLiteral("mnuDSheet"))->trigger();
        FrmView *view = openPreview();
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QVERIFY(!printer.documentOpen());
        if (!outputFolder().isEmpty())
            QVERIFY(TestSupport::WriteFileBytes(outputFolder() + QStringLiteral("/spooler.txt"),
                                                (printers.first().deviceName + u'\t' + printers.first().port +
                                                 u'\t' + printers.first().driverName)
                                                    .toUtf8()));
    }

    // The installed copy keeps its files in the user's AppData\Local\Hytrace; a copy without the
    // uninstaller beside it keeps them in its own folder, the usage text beside it or not.
    void installedCopyKeepsItsFilesInAppData()
    {
        const QString program = m_dir.filePath(QStringLiteral("Program Files/Hytrace"));
        const QString user = m_dir.filePath(QStringLiteral("AppData/Local/Hytrace"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(TestSupport::WriteFileBytes(program + QStringLiteral("/HYTreadme.txt"), "usage\r\n"));
        ProgramFolders own =
            ChooseProgramFolders(program, QStringLiteral("."), user, QStringLiteral("Uninstall.exe"));
        QVERIFY(!own.Installed);
        QCOMPARE(own.AppFolder, program + u'/');
        QVERIFY(TestSupport::WriteFileBytes(program + QStringLiteral("/Uninstall.exe"), "MZ"));
        ProgramFolders installed =
            ChooseProgramFolders(program, QStringLiteral("."), user, QStringLiteral("Uninstall.exe"));
        QVERIFY(installed.Installed);
        QCOMPARE(installed.AppFolder, user + u'/');
        QCOMPARE(installed.HelpFolder, program + u'/');
        QVERIFY(QFileInfo(user).isDir());
    }
};

QTEST_MAIN(TestWinProgram)
#include "tst_winprogram.moc"
