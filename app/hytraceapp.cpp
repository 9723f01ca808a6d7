// SPDX-License-Identifier: GPL-3.0-or-later
#include "hytraceapp.h"

#include "appicon.h"
#include "appsetup.h"
#include "commandline.h"
#include "contprint.h"
#include "depthprofilepreview.h"
#include "drawingsurface.h"
#include "frmabout.h"
#include "frmclm.h"
#include "frmdetails.h"
#include "frmgroption.h"
#include "frmhelp.h"
#include "frmpdialog.h"
#include "frmview.h"
#include "hytest.h"
#include "ichiranhyo.h"
#include "loggerimportdialog.h"
#include "printdatasheet.h"
#include "printerchoice.h"
#include "printerlayer.h"
#include "printersurface.h"
#include "programfolders.h"
#include "resultlist.h"
#include "settingsfile.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

void SetUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Hytrace"));
    QApplication::setDesktopFileName(QStringLiteral("hytrace"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutions();
    // One Japanese face for every window, so digits and Latin letters among Japanese texts match them.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
    InstallQtTranslation(app);
}

HytraceApp::HytraceApp(const QString &appFolder, QObject *parent)
    : QObject(parent), m_form(m_session.test, m_session.document), m_appFolder(appFolder),
      m_dialogs(std::make_unique<SystemDialogs>()), m_printer(std::make_unique<PrinterLayer>())
{
}

HytraceApp::~HytraceApp() = default;

void HytraceApp::startUp(const QString &file)
{
    Session &s = m_session;
    s.OwnerLine = DefaultOwnerLine;
    // A folder given to the application (with no data folder to look in) holds everything, the
    // usage text too.
    const ProgramFolders folders = m_appFolder.isEmpty()
                                       ? ProgramFoldersOfThisProgram()
                                       : ChooseProgramFolders(m_appFolder, QString(), QString());
    m_settingsText = PrepareSettingsAtStartUp(s, KernelRelease(), folders.AppFolder);
    // Beside the settings file, whose layout is fixed: the folder the file dialogs start in.
    m_dialogs->keepLastFolderIn(folders.AppFolder + LastFolderFileName);
    s.HelpFolder = folders.HelpFolder;
    ResetTestRecordAtStartUp(s.test, s.test.Method);
    s.PerMetreRate = 0;
    m_printerStepsPending = true;

    m_mainWindow = std::make_unique<Hytest>(s, m_form, *m_dialogs);
    // Every command that reaches the printer comes from the main window's menus and toolbar (the
    // other windows open from there): the printer steps of the start-up run before any of them, as
    // these connections come before the commands' own.
    for (QAction *action : m_mainWindow->commands().all())
        connect(action, &QAction::triggered, this, &HytraceApp::finishStartUp);
    connect(m_mainWindow.get(), &Hytest::shutDown, this, &HytraceApp::shutDown);
    connectCommands();
    m_mainWindow->startUp();
    // Asking the print system takes longer than building the window: the printer steps follow once
    // the window is on the screen.
    m_mainWindow->installEventFilter(this);
    m_mainWindow->show();
    if (IsStratumFileName(file)) {
        // A stratum file opens in the stratum editor, beside an empty test.
        ShowStratumEditor(m_strataEditor, m_strata, m_session.AppFolder, *m_dialogs, m_mainWindow.get())
            ->openPath(file);
    } else if (!file.isEmpty()) {
        m_mainWindow->openTestFile(file);
    }
}

bool HytraceApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow.get() && event->type() == QEvent::Paint) {
        m_mainWindow->removeEventFilter(this);
        // Queued: the frame is painted and on the screen first.
        QMetaObject::invokeMethod(this, &HytraceApp::finishStartUp, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void HytraceApp::finishStartUp()
{
    if (!m_printerStepsPending) return;
    m_printerStepsPending = false;
    TakePrinterChoiceAtStartUp(m_session, *m_printer, m_settingsText);
    m_settingsText.clear();
    m_paperSizeAtStart = m_printer->paperSize();
    m_orientationAtStart = m_printer->orientation();
}

PrinterLayer &HytraceApp::printerLayer()
{
    finishStartUp();
    return *m_printer;
}

void HytraceApp::shutDown()
{
    finishStartUp();
    if (!m_session.OwnPrinterDialog) {
        m_printer->setPaperSize(m_paperSizeAtStart);
        m_printer->setOrientation(m_orientationAtStart);
    }
    // The program ends in any case; a settings file that cannot be written keeps its earlier content.
    WriteSettings(m_session);
    QCoreApplication::quit();
}

IchiranHyo *HytraceApp::listWindow() const
{
    return m_listWindow.data();
}

// The logger import: the file chosen, then the dialog; on OK its readings fill the recovery rows as if
// typed. Nothing is written: the test is saved, or not, as any edit.
void HytraceApp::importLogger()
{
    // The dialog starts in the folder of the test shown, else in the folder used last.
    const auto path =
        m_dialogs->openFileName(m_mainWindow.get(), QStringLiteral("ロガーデータ取込"),
                                FolderOf(m_session.document.DocumentPath), LoggerImportDialog::fileFilters());
    if (!path) return;
    LoggerImportDialog dialog(*m_dialogs, m_session.test.TestKind, m_mainWindow.get());
    dialog.openFile(*path);
    if (dialog.exec() == QDialog::Accepted) m_mainWindow->fillRecoveryReadings(dialog.readings());
}

void HytraceApp::connectCommands()
{
    const Hytest::Commands &c = m_mainWindow->commands();
    connect(c.logger, &QAction::triggered, this, &HytraceApp::importLogger);
    connect(c.dataSheet, &QAction::triggered, this,
            [this] { OpenDataSheetPreview(m_session, m_form, *m_printer, *m_dialogs, m_mainWindow.get()); });
    connect(c.resultList, &QAction::triggered, this, &HytraceApp::openResultList);
    connect(c.continuousPrint, &QAction::triggered, this, &HytraceApp::openContinuousPrint);
    connect(c.printerSettings, &QAction::triggered, this, [this] { printerSettings(m_mainWindow.get()); });
    connect(c.options, &QAction::triggered, this,
            [this] { RunGraphOptions(m_session.settings, m_mainWindow.get()); });
    connect(c.readme, &QAction::triggered, this, [this] { ShowHelp(m_session.HelpFolder, m_mainWindow.get()); });
    connect(c.about, &QAction::triggered, this, [this] { ShowAbout(*m_dialogs, m_mainWindow.get()); });
    connect(c.details, &QAction::triggered, this, &HytraceApp::openDetails);
}

FrmDetails *HytraceApp::detailsWindow() const
{
    return m_detailsWindow.data();
}

void HytraceApp::openDetails()
{
    if (!m_detailsWindow) {
        m_detailsWindow = new FrmDetails(
            m_session.test, m_session.settings, [this] { return m_form.fill(); }, m_mainWindow.get());
        m_detailsWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_mainWindow.get(), &Hytest::testEdited, m_detailsWindow, &FrmDetails::scheduleRefresh);
    } else {
        m_detailsWindow->refresh();
    }
    m_detailsWindow->setWindowState(m_detailsWindow->windowState() & ~Qt::WindowMinimized);
    m_detailsWindow->show();
    m_detailsWindow->raise();
    m_detailsWindow->activateWindow();
}

void HytraceApp::printerSettings(QWidget *parent)
{
    RunPrinterSettingsCommand(m_session, *m_printer, parent, RunPrinterDialog);
}

void HytraceApp::openResultList()
{
    // The list reads its files into the one test record: the window's own test is offered for saving
    // and cleared first.
    if (!m_mainWindow->prepareResultList()) return;
    if (!m_listWindow) {
        m_listWindow = new IchiranHyo(m_session, m_strata, m_list, *m_dialogs, m_mainWindow.get());
        m_listWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_listWindow, &IchiranHyo::strataEditorRequested, this, [this] {
            ShowStratumEditor(m_strataEditor, m_strata, m_session.AppFolder, *m_dialogs, m_listWindow);
        });
        connect(m_listWindow, &IchiranHyo::printerSettingsRequested, this,
                [this] { printerSettings(m_listWindow); });
        // The runs read their files into the record: the main window returns to its own test after each.
        auto held = std::make_shared<Hytest::HeldTest>();
        connect(m_listWindow, &IchiranHyo::filesReading, this,
                [this, held] { *held = m_mainWindow->holdTest(); });
        connect(m_listWindow, &IchiranHyo::filesRead, this, [this, held] {
            m_mainWindow->returnToTest(*held);
            // The run read the rows' stratum files into the table an open editor shows.
            if (m_strataEditor) m_strataEditor->showTable();
        });
        connect(m_listWindow, &IchiranHyo::printedListReady, this,
                PrintedListCommand(m_session, m_list, m_mainWindow.get(), *m_printer));
        connect(m_listWindow, &IchiranHyo::depthProfileReady, this,
                DepthProfileCommand(m_session, m_mainWindow.get(), *m_printer));
    }
    m_listWindow->openList();
    m_listWindow->raise();
    m_listWindow->activateWindow();
}

void HytraceApp::openContinuousPrint()
{
    if (!m_mainWindow->prepareContinuousPrint()) return;
    if (!m_continuousPrint) {
        m_continuousPrint = new ContPrint(m_session, m_form, *m_dialogs, *this, m_mainWindow.get());
        // The run shows each file in the form and reads it into the record; afterwards the main window
        // returns to its own test, and its document (path, prompt, Modified) is the one it was.
        auto held = std::make_shared<Hytest::HeldTest>();
        connect(m_continuousPrint, &ContPrint::runStarting, this,
                [this, held] { *held = m_mainWindow->holdTest(); });
        connect(m_continuousPrint, &ContPrint::runFinished, this,
                [this, held] { m_mainWindow->returnToTest(*held); });
    }
    m_continuousPrint->show();
    m_continuousPrint->raise();
    m_continuousPrint->activateWindow();
}

void HytraceApp::lockA4()
{
    PrinterSurface page(printerLayer());
    LockA4Portrait(page);
}

void HytraceApp::printSheet()
{
    // The run has made the file being printed the current one.
    PrintDataSheet(m_session, printerLayer(), *m_dialogs, m_form.fill(), PrintLineWidths(m_session.settings),
                   DataSheetDocName(m_session.document.CurrentFilePath), m_continuousPrint);
}
