#include "hytraceapp.h"

#include "contprint.h"
#include "hytest.h"
#include "printerchoice.h"
#include "printerlayer.h"
#include "settingsfile.h"

#include <QCoreApplication>

HytraceApp::HytraceApp(const QString &appFolder, QObject *parent)
    : QObject(parent), m_appFolder(appFolder), m_dialogs(std::make_unique<SystemDialogs>()),
      m_printer(std::make_unique<PrinterLayer>())
{
}

HytraceApp::~HytraceApp() = default;

void HytraceApp::startUp()
{
    Session &s = m_session;
    s.OwnerLine = DefaultOwnerLine;
    PrepareSettingsAtStartUp(s, *m_printer, KernelRelease(),
                             m_appFolder.isEmpty() ? ProgramFolder() : m_appFolder);
    ResetTestRecordAtStartUp(s.test, s.test.Method);
    s.PerMetreRate = 0;
    m_paperSizeAtStart = m_printer->paperSize();
    m_orientationAtStart = m_printer->orientation();

    m_window = std::make_unique<Hytest>(s, *m_dialogs);
    connect(m_window.get(), &Hytest::shutDown, this, &HytraceApp::shutDown);
    ConnectContinuousPrint(s, *m_dialogs, *m_printer, *m_window);
    m_window->startUp();
    m_window->show();
}

void HytraceApp::shutDown()
{
    if (!m_session.OwnPrinterDialog) {
        m_printer->setPaperSize(m_paperSizeAtStart);
        m_printer->setOrientation(m_orientationAtStart);
    }
    // The program ends in any case; a settings file that cannot be written keeps its earlier content.
    WriteSettings(m_session);
    QCoreApplication::quit();
}
