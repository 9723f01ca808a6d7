// The main window: one test typed in on a form like the paper one, the document commands (new, open,
// save, save as, quit) and the menu and toolbar entries that open the other windows.
//
// Other windows reach the boxes by their control names (findChild<QLineEdit *>("t2(17)")); a text set
// there runs the box's change rule like a typed one, and Check1->click() runs its click rule.
#pragma once

#include "analysis.h"
#include "loggerimport.h"
#include "session.h"
#include "testdialogs.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <utility>
#include <vector>

class Dialogs;
class QAbstractButton;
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

    // The test the window holds, whole: every box, check mark, option button and label with its text and
    // state, the notes, the caption, the record, the derived values and the document state (paths,
    // Modified). A continuous print or a result list reads its files into the record and shows them in
    // boxes; the window returns to what it held before the run, so the run changes nothing the user
    // was working on.
    struct HeldTest
    {
        TestRecord record;
        AnalysisResult analysis;
        DocumentState document;
        QString caption;
        QString notes;
        std::vector<std::pair<QPointer<QLineEdit>, QString>> boxes;
        std::vector<std::pair<QPointer<QLabel>, QString>> labels;
        std::vector<std::pair<QPointer<QAbstractButton>, bool>> marks; // check boxes and option buttons
        std::vector<std::pair<QPointer<QWidget>, bool>> enabled;
    };
    HeldTest holdTest() const;
    // Puts the window, the record and the document state back as held, without running the boxes'
    // change rules (the record is put back whole).
    void returnToTest(const HeldTest &held);

    // Writes imported recovery readings into the boxes as if they were typed: t2(1..29) and wl2(1..29)
    // take the import's texts (rows without a reading are emptied), prewl(1) the stable level when one
    // was taken (which sets row 0 through its rule). Nothing else changes; the test is modified.
    void fillRecoveryReadings(const RecoveryImport &import);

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
