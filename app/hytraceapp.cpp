// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hytraceapp.h"

#include "app/appicon.h"
#include "app/commandline.h"
#include "app/programfolders.h"
#include "batch/contprint.h"
#include "core/settingsfile.h"
#include "help/frmabout.h"
#include "help/frmhelp.h"
#include "list/depthprofilepreview.h"
#include "list/ichiranhyo.h"
#include "list/resultlist.h"
#include "logger/loggerimportdialog.h"
#include "settings/dialogs/frmgroption.h"
#include "settings/dialogs/frmpdialog.h"
#include "settings/printerchoice.h"
#include "settings/printerlayer.h"
#include "sheet/drawingsurface.h"
#include "sheet/frmview.h"
#include "sheet/printdatasheet.h"
#include "sheet/printersurface.h"
#include "strata/frmclm.h"
#include "ui/common/appsetup.h"
#include "ui/common/windowkeys.h"
#include "ui/details/frmdetails.h"
#include "ui/main/hytest.h"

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
        showStratumEditor(m_mainWindow.get());
        m_strataEditor->openPath(file);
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
    const std::optional<RecoveryImport> readings = RunLoggerImport(
        *m_dialogs, m_session.test, FolderOf(m_session.document.DocumentPath), m_mainWindow.get());
    if (readings) m_mainWindow->fillRecoveryReadings(*readings);
}

void HytraceApp::connectCommands()
{
    const Hytest::Commands &c = m_mainWindow->commands();
    QWidget *main = m_mainWindow.get();
    connect(c.logger, &QAction::triggered, this, &HytraceApp::importLogger);
    connect(c.dataSheet, &QAction::triggered, this, [this, main] {
        OpenDataSheetPreview(m_dataSheetPreview, m_session, m_form, *m_printer, *m_dialogs, main);
    });
    connect(c.resultList, &QAction::triggered, this, &HytraceApp::openResultList);
    connect(c.continuousPrint, &QAction::triggered, this, &HytraceApp::openContinuousPrint);
    connect(c.printerSettings, &QAction::triggered, this, [this, main] { printerSettings(main); });
    connect(c.options, &QAction::triggered, this,
            [this, main] { RunGraphOptions(m_session.settings, main); });
    connect(c.readme, &QAction::triggered, this,
            [this, main] { ShowHelp(m_helpWindow, m_session.HelpFolder, main); });
    connect(c.about, &QAction::triggered, this, [this, main] { RunAbout(*m_dialogs, main); });
    connect(c.details, &QAction::triggered, this, &HytraceApp::openDetails);
}

FrmDetails *HytraceApp::detailsWindow() const
{
    return m_detailsWindow.data();
}

void HytraceApp::openDetails()
{
    bool made = false;
    FrmDetails &details = OpenWindow(
        m_detailsWindow,
        [this] {
            auto *window = new FrmDetails(m_form, m_session.settings, m_mainWindow.get());
            connect(m_mainWindow.get(), &Hytest::testEdited, window, &FrmDetails::scheduleRefresh);
            return window;
        },
        &made);
    if (!made) details.refresh();
    BringToFront(details);
}

void HytraceApp::printerSettings(QWidget *parent)
{
    RunPrinterSettingsCommand(m_session, *m_printer, parent, RunPrinterDialog);
}

template <class Window> void HytraceApp::holdTestDuringRuns(Window *window)
{
    auto held = std::make_shared<Hytest::HeldTest>();
    connect(window, &Window::filesReading, this, [this, held] { *held = m_mainWindow->holdTest(); });
    connect(window, &Window::filesRead, this, [this, held] { m_mainWindow->returnToTest(*held); });
}

void HytraceApp::showStratumEditor(QWidget *beside)
{
    ShowStratumEditor(m_strataEditor, m_strata, m_session.AppFolder, *m_dialogs, beside);
    followListStrata();
}

void HytraceApp::followListStrata()
{
    // Whichever of the two opened first.
    if (m_listWindow && m_strataEditor)
        connect(m_listWindow, &IchiranHyo::strataRead, m_strataEditor, &FrmClm::showTable,
                Qt::UniqueConnection);
}

void HytraceApp::openResultList()
{
    // The list reads its files into the one test record: the window's own test is offered for saving
    // and cleared first.
    if (!m_mainWindow->prepareResultList()) return;
    IchiranHyo &list = OpenWindow(m_listWindow, [this] {
        auto *window = new IchiranHyo(m_session, m_strata, m_list, *m_dialogs, m_mainWindow.get());
        connect(window, &IchiranHyo::strataEditorRequested, this,
                [this, window] { showStratumEditor(window); });
        connect(window, &IchiranHyo::printerSettingsRequested, this,
                [this, window] { printerSettings(window); });
        // The runs read their files into the record: the main window returns to its own test after each.
        holdTestDuringRuns(window);
        connect(window, &IchiranHyo::printedListReady, this,
                PrintedListCommand(m_session, m_list, m_mainWindow.get(), *m_printer));
        connect(window, &IchiranHyo::depthProfileReady, this,
                DepthProfileCommand(m_session, m_mainWindow.get(), *m_printer));
        return window;
    });
    followListStrata();
    list.openList();
}

void HytraceApp::openContinuousPrint()
{
    if (!m_mainWindow->prepareContinuousPrint()) return;
    ContPrint &print = OpenWindow(m_continuousPrint, [this] {
        auto *window = new ContPrint(m_session, m_form, *m_dialogs, *this, m_mainWindow.get());
        // The run shows each file in the form and reads it into the record; afterwards the main window
        // returns to its own test, and its document (path, prompt, Modified) is the one it was.
        holdTestDuringRuns(window);
        return window;
    });
    BringToFront(print);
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
