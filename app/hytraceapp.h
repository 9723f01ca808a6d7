// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: owns the one Session, the printer layer and the dialogs, creates the main
// window and runs the program's start-up and shut-down.
#pragma once

#include "batch/contprint.h"
#include "core/entryform.h"
#include "core/session.h"
#include "list/liststate.h"
#include "strata/stratumfile.h"
#include "ui/common/dialogs.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ContPrint;
class FrmClm;
class FrmDetails;
class FrmHelp;
class FrmView;
class Hytest;
class IchiranHyo;
class PrinterLayer;
class QApplication;

// What the program sets up in Qt before its first window: its name and icon, the stand-ins of the
// Windows faces, one Japanese face for every window and Qt's own texts in Japanese.
void SetUpApplication(QApplication &app);

// The application connects every menu entry and every window: the windows ask for what they need of
// others by their signals, and work on the records and the entry form it hands them.
class HytraceApp : public QObject, private SheetPrinter
{
    Q_OBJECT

public:
    // appFolder: the folder of the settings file, the item list, the list selection and the usage
    // text; empty for the folders of this program (its own, or the user's and the data folder once
    // installed).
    explicit HytraceApp(const QString &appFolder = QString(), QObject *parent = nullptr);
    ~HytraceApp() override;

    // The start-up: system version, owner line, program folder, settings file, pen widths, the
    // record's start values, and the main window shown with an empty test. The printer steps (the
    // printer from the system, the settings file's printer choice over it and applied, the paper
    // size and orientation remembered) follow by themselves once the window is painted, or before
    // the first command, whichever comes first.
    // A file given (the command line's) is opened once the window is shown, as the open command opens
    // a chosen file, with its messages.
    void startUp(const QString &file = QString());
    // The printer steps of the start-up, when they are still to come.
    void finishStartUp();
    bool startUpFinished() const { return !m_printerStepsPending; }

    Session &session() { return m_session; }
    Dialogs &dialogs() { return *m_dialogs; }
    // The printer in use, after the printer steps of the start-up.
    PrinterLayer &printerLayer();
    Hytest &mainWindow() { return *m_mainWindow; }
    StrataState &strata() { return m_strata; }
    ListState &list() { return m_list; }
    IchiranHyo *listWindow() const;
    FrmDetails *detailsWindow() const;

    // Tests answer the dialogs in advance; call before startUp.
    void setDialogs(std::unique_ptr<Dialogs> dialogs) { m_dialogs = std::move(dialogs); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs once the main window's close went past the save prompt.
    void shutDown();
    // The menu and toolbar commands that open the other windows.
    void connectCommands();
    void openResultList();
    void openContinuousPrint();
    // The stratum editor, placed beside that window when it opens.
    void showStratumEditor(QWidget *beside);
    // The open stratum editor shows the table the result list's runs read the rows' stratum files into.
    void followListStrata();
    // A window whose runs read test files into the record (filesReading, filesRead): the main window
    // holds its own test during each run and returns to it after.
    template <class Window> void holdTestDuringRuns(Window *window);
    // The continuous print's sheets on the printer in use.
    void lockA4() override;
    void printSheet() override;
    void importLogger();
    void openDetails();
    void printerSettings(QWidget *parent);

    Session m_session;
    EntryForm m_form;
    QString m_appFolder;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<PrinterLayer> m_printer;
    std::unique_ptr<Hytest> m_mainWindow;
    StrataState m_strata;
    ListState m_list;
    QPointer<FrmView> m_dataSheetPreview;
    QPointer<FrmHelp> m_helpWindow;
    QPointer<IchiranHyo> m_listWindow;
    QPointer<FrmClm> m_strataEditor;
    QPointer<ContPrint> m_continuousPrint;
    QPointer<FrmDetails> m_detailsWindow;
    QString m_settingsText; // the settings file as read at start-up, for the printer steps
    bool m_printerStepsPending = false;
    int m_paperSizeAtStart = 0;
    int m_orientationAtStart = 0;
};
