// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: one test typed in on a form like the paper one, the document commands (new, open,
// save, save as, quit) and the menu and toolbar entries that open the other windows.
//
// The window is a view of the entry form (EntryForm): every edit, click and focus change of a box goes
// to the form, which applies the change rules, and the boxes, marks and labels show what the form
// holds. Other windows work on the form, never on the boxes. The boxes keep the form's control names
// as object names ("t2(17)"), for the tests and the access keys.
#pragma once

#include "core/analysis.h"
#include "core/entryform.h"
#include "core/loggerimport.h"
#include "core/session.h"
#include "ui/main/testdialogs.h"

#include <QHash>
#include <QMainWindow>
#include <array>

class Dialogs;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLayout;
class QRadioButton;
class QVBoxLayout;

class Hytest : public QMainWindow
{
    Q_OBJECT

public:
    Hytest(Session &session, EntryForm &form, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Hytest() override;

    // The window's part of the start-up: shows the record as the start-up left it (kind, method, fit
    // points, notes), the caption of a new test, the keep-ds' option and the owner line; Modified = 0.
    void startUp();

    EntryForm &form() const { return m_form; }
    // Which of q1(1..8) and wl2(1..29) hold text.
    WindowFill windowFill() const { return m_form.fill(); }
    // DeriveFromWindow with the window's fill: the counts and per-reading values of the test shown.
    void deriveFromWindow();

    // Asks whether to save a modified test. False when the calling command ends here (Cancel, or a
    // failed write to DocumentPath); the document state's PromptAnswer holds the answer.
    bool savePrompt();
    // The state of a new test.
    void clearTest();
    // The open command.
    void openTest();
    // The open command's steps for a file already chosen (the file named on the command line): the
    // test read and shown, or the message why it could not be, over the test the window held.
    void openTestFile(const QString &path);
    void newTest();
    void saveTest();
    void saveTestAs();
    // Fills the boxes from the record as the open command shows a test read from a file.
    void showRecord();

    // The main window's steps before the result list window opens: the save prompt, then the state of
    // a new test (the list reads its files into the record). False when the command ends here.
    bool prepareResultList();
    // The step before the continuous print window opens: the save prompt. False when the command ends.
    bool prepareContinuousPrint();

    // The test the window holds, whole: the entry form (boxes, marks, labels, button states), the
    // record, the derived values, the document state (paths, Modified), the caption and the keep-ds'
    // option. A continuous print or a result list reads its files into the record and shows them in
    // the form; the window returns to what it held before the run, so the run changes nothing the user
    // was working on.
    struct HeldTest
    {
        EntryForm::State form;
        TestRecord record;
        AnalysisResult analysis;
        DocumentState document;
        QString caption;
        bool keepDeltaS = false;
    };
    HeldTest holdTest() const;
    // Puts the form, the window, the record and the document state back as held, without running the
    // change rules (the record is put back whole).
    void returnToTest(const HeldTest &held);

    // Writes imported recovery readings into the boxes as if they were typed (EntryForm's
    // fillRecoveryReadings).
    void fillRecoveryReadings(const RecoveryImport &import);

    // The menu entries (the toolbar buttons trigger them). The window connects its document commands
    // itself; the application connects the others. Their object names are the form's control names.
    struct Commands
    {
        QAction *newTest = nullptr;         // mnuNew
        QAction *open = nullptr;            // mnuOpen
        QAction *saveAs = nullptr;          // mnuSaveAs
        QAction *save = nullptr;            // mnuSave
        QAction *logger = nullptr;          // mnuLogger
        QAction *quit = nullptr;            // mnuEnd
        QAction *dataSheet = nullptr;       // mnuDSheet
        QAction *resultList = nullptr;      // mnuDList
        QAction *continuousPrint = nullptr; // mnuContPr
        QAction *printerSettings = nullptr; // mnuPrSet
        QAction *options = nullptr;         // mnuOpSet
        QAction *details = nullptr;         // mnuDetails
        QAction *readme = nullptr;          // mnuReadme
        QAction *about = nullptr;           // mnuAbout
        // Every entry, in the order of the menus.
        QList<QAction *> all() const;
    };
    const Commands &commands() const { return m_commands; }
    // The menu entry of this control name ("mnuDSheet", ...), for the tests; nullptr for none.
    QAction *command(const QString &name) const;
    int currentRecoveryRow() const { return m_form.currentRecoveryRow(); }

signals:
    // The close goes on after the save prompt: the application writes its settings and ends.
    void shutDown();
    // The test in the window changed (a box, an option, an ignore mark) or the graph's Δs' option did:
    // windows that show it follow.
    void testEdited();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *box(const QString &name) const;
    QLineEdit *makeBox(const QString &name, bool rightAligned, int width);
    QAbstractButton *mark(const EntryKey &key) const;
    // The form's sections, built in the order they stand on the page.
    void buildForm();
    QLayout *buildIdentityBoxes();
    QLayout *buildOptionButtons();
    QWidget *buildRateTable();
    void buildNotes(QVBoxLayout *column);
    QWidget *buildRecoveryTable();
    QLayout *buildRowButtons();
    void setFormTabOrder();
    void buildMenus();
    void connectCommands();
    void connectForm();
    // Every box, mark, label and button state as the form holds it.
    void showForm();
    void showText(const EntryKey &key, const QString &text);
    void showChecked(const EntryKey &key, bool on);
    void showFitPointsEnabled(bool enabled);
    void showRowButtons(bool enabled);
    bool entering(QWidget *box, Qt::FocusReason reason);
    void boxFocusIn(QLineEdit *edit, Qt::FocusReason reason);
    bool boxKey(QLineEdit *edit, QKeyEvent *key);
    void notesChanged();
    // The window's steps of the open command after the read: the record shown, caption, focus,
    // Modified = 0 and the note on rows the window cannot hold; nothing when nothing was opened.
    void showOpenedTest();
    void setCaptionNew();
    void setCaptionPath(const QString &path);
    void defaultTimes();
    void insertRow();
    void deleteRow();

    Session &m_session;
    EntryForm &m_form;
    Dialogs &m_dialogs;
    Commands m_commands;
    QHash<QString, QLineEdit *> m_boxes;
    // The rate rows t1(1..8)/q1(1..8) (index 0 unused) and their start labels Label9(0..7).
    std::array<QLineEdit *, WindowRateRows + 1> m_rateTimeBoxes{}, m_rateVolumeBoxes{};
    std::array<QLabel *, WindowRateRows> m_rateStartLabels{};
    // The recovery rows t2/wl2 and their ignore marks ChkNoUse.
    std::array<QLineEdit *, WindowRecoveryRows> m_recoveryTimeBoxes{}, m_recoveryLevelBoxes{};
    std::array<QCheckBox *, WindowRecoveryRows> m_ignoreMarks{};
    std::array<QRadioButton *, 2> m_testKindButtons{}; // Option1 pumping, Option2 injection
    std::array<QRadioButton *, 2> m_methodButtons{};   // OptSiki(0) recovery formula, OptSiki(1) Jacob
    QCheckBox *m_analysisImpossible = nullptr, *m_keepDeltaS = nullptr;
    QLabel *m_fitPointsLabel = nullptr, *m_ownerLine = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_presetTimesButton = nullptr, *m_insertRowButton = nullptr, *m_deleteRowButton = nullptr;
    QWidget *m_lastEntered = nullptr; // the box the focus entered last
    bool m_notesReplacing = false;
    bool m_shutDown = false;
};
