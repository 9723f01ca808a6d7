// The main window: one test typed in on a form like the paper one, the document commands (new, open,
// save, save as, quit) and the menu and toolbar entries that open the other windows.
//
// Other windows reach the boxes by their control names (findChild<QLineEdit *>("t2(17)")); a text set
// there runs the box's change rule like a typed one, and Check1->click() runs its click rule.
#pragma once

#include "analysis.h"
#include "session.h"
#include "testdialogs.h"

#include <QHash>
#include <QMainWindow>
#include <array>

class Dialogs;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class Hytest : public QMainWindow
{
    Q_OBJECT

public:
    Hytest(Session &session, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Hytest() override;

    // The window's part of the start-up: shows the record as the start-up left it (kind, method, fit
    // points, notes), the caption of a new test, the keep-ds' option and the owner line; Modified = 0.
    void startUp();

    // Which of q1(1..8) and wl2(1..29) hold text.
    WindowFill windowFill() const;
    // DeriveFromWindow with the window's fill: the counts and per-reading values of the test shown.
    void deriveFromWindow();

    // Asks whether to save a modified test. False when the calling command ends here (Cancel, or a
    // failed write to DocumentPath); PromptAnswer holds the answer.
    bool SavePrompt();
    // The state of a new test.
    void ClearTest();
    // The open command.
    void OpenTest();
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

    // Writes every field the window shows into the record from the boxes as they stand (texts, kind,
    // method, fit points, ignore marks, notes) and recounts the rows.
    void takeRecordFromWindow();
    // After a result list run: the record holds the last listed file while the window shows a cleared
    // test; the record is brought back to the window's test and the last file's result texts dropped.
    void afterResultList();
    // After a continuous print run: the window shows the last printed test. It no longer belongs to the
    // document that was open before, so DocumentPath is emptied (save asks for a name, proposing the
    // last file printed), the caption says so, and the record is brought back to what the window shows.
    void afterContinuousPrint();

    // The menu action with this control name ("mnuDSheet", ...); the toolbar buttons trigger them.
    QAction *command(const QString &name) const;
    int currentRecoveryRow() const { return m_currentRecoveryRow; }

signals:
    // The close goes on after the save prompt: the application writes its settings and ends.
    void shutDown();
    // The test in the window changed (a box, an option, an ignore mark): windows that show it follow.
    void testEdited();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *box(const QString &name) const;
    QLineEdit *makeBox(const QString &name, bool rightAligned, int width);
    void buildForm();
    void buildMenus();
    void connectRules();
    bool entering(QWidget *box, Qt::FocusReason reason);
    void boxFocusIn(QLineEdit *edit, Qt::FocusReason reason);
    void boxFocusOut(QLineEdit *edit);
    bool boxKey(QLineEdit *edit, QKeyEvent *key);
    void notesChanged();
    void setRowButtons(bool enabled);
    void setModified()
    {
        m_session.document.Modified = 1;
        emit testEdited();
    }
    void setCaptionNew();
    void setCaptionPath(const QString &path);
    void defaultTimes();
    void insertRow();
    void deleteRow();
    void check1Clicked(bool checked);
    void noUseClicked(int row, bool checked);
    void setNotesText(const QString &recordNotes);

    Session &m_session;
    Dialogs &m_dialogs;
    QHash<QString, QLineEdit *> m_boxes;
    std::array<QLineEdit *, WindowRateRows + 1> m_t1{}, m_q1{};
    std::array<QLineEdit *, WindowRecoveryRows> m_t2{}, m_wl2{};
    std::array<QCheckBox *, WindowRecoveryRows> m_noUse{};
    std::array<QLabel *, WindowRateRows> m_label9{};
    std::array<QRadioButton *, 2> m_optSiki{};
    QRadioButton *m_option1 = nullptr, *m_option2 = nullptr;
    QCheckBox *m_check1 = nullptr, *m_keepDeltaS = nullptr;
    QLabel *m_label10 = nullptr, *m_owner = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_rowIns = nullptr, *m_rowDel = nullptr, *m_defTimes = nullptr;
    int m_currentRecoveryRow = 0;
    QWidget *m_entered = nullptr; // the box the focus entered last
    bool m_notesReplacing = false;
    bool m_shutDown = false;
};
