// The application object: owns the one Session, the printer layer and the dialogs, creates the main
// window and runs the program's start-up and shut-down.
#pragma once

#include "dialogs.h"
#include "liststate.h"
#include "session.h"
#include "stratumfile.h"

#include <QObject>
#include <QPointer>
#include <memory>

class FrmClm;
class FrmView;
class Hytest;
class IchiranHyo;
class PrinterLayer;

class HytraceApp : public QObject
{
    Q_OBJECT

public:
    // appFolder: the folder of the settings file, the item list, the list selection and the usage
    // text; empty for the folders of this program (its own, or the user's and the data folder once
    // installed).
    explicit HytraceApp(const QString &appFolder = QString(), QObject *parent = nullptr);
    ~HytraceApp() override;

    // The start-up: system version, owner line, program folder, printer from the system, settings
    // file, printer choice, pen widths, the record's start values, and the main window shown with an
    // empty test.
    void startUp();

    Session &session() { return m_session; }
    Dialogs &dialogs() { return *m_dialogs; }
    PrinterLayer &printerLayer() { return *m_printer; }
    Hytest &mainWindow() { return *m_window; }
    StrataState &strata() { return m_strata; }
    ListState &list() { return m_list; }
    IchiranHyo *listWindow() const;

    // Tests answer the dialogs in advance; call before startUp.
    void setDialogs(std::unique_ptr<Dialogs> dialogs) { m_dialogs = std::move(dialogs); }

private:
    // Runs once the main window's close went past the save prompt.
    void shutDown();
    // The menu and toolbar commands that open the other windows.
    void connectCommands();
    void openResultList();
    void printerSettings(QWidget *parent);

    Session m_session;
    QString m_appFolder;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<PrinterLayer> m_printer;
    std::unique_ptr<Hytest> m_window;
    StrataState m_strata;
    ListState m_list;
    QPointer<IchiranHyo> m_listWindow;
    QPointer<FrmClm> m_strataEditor;
    int m_paperSizeAtStart = 0;
    int m_orientationAtStart = 0;
};
