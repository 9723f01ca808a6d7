// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's entry form without widgets: what every box and mark of the form holds, the rules a
// change of one applies to the test record and to the other boxes, the mask a box applies when it is
// left, and which rows are filled. The window shows the form; a batch run or a tool fills it alone.
//
// A key names a box or mark by meaning (EntryKey::rateTime(3)); its control name ("t1(3)") is the
// form's object name and stays the name the tests and the access keys use.
#pragma once

#include "core/analysis.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/testrecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

struct RecoveryImport;

enum class EntryField {
    // Text boxes
    SurveyName,   // TxtKenmei
    BoreholeNo,   // bvno
    DepthTop,     // dept(0)
    DepthBottom,  // dept(1)
    InitialLevel, // prewl(0)
    StableLevel,  // prewl(1)
    RateTime,     // t1(1..8): end of rate row i
    RateVolume,   // q1(1..8)
    RecTime,      // t2(0..29): t' of reading i
    RecLevel,     // wl2(0..29)
    FitPoints,    // TxtKinji
    Notes,        // TxtKiji
    // Marks and options
    Ignore,             // ChkNoUse(0..29): reading i left out of the analysis
    TestKind,           // Option1 (row 0, pumping), Option2 (row 1, injection)
    Method,             // OptSiki(0) recovery formula, OptSiki(1) simplified Jacob
    AnalysisImpossible, // Check1
};

struct EntryKey
{
    EntryField field = EntryField::SurveyName;
    int row = 0; // the row of the row fields, the choice of TestKind and Method; 0 for the others

    static EntryKey rateTime(int i) { return {EntryField::RateTime, i}; }
    static EntryKey rateVolume(int i) { return {EntryField::RateVolume, i}; }
    static EntryKey recTime(int i) { return {EntryField::RecTime, i}; }
    static EntryKey recLevel(int i) { return {EntryField::RecLevel, i}; }
    static EntryKey ignore(int i) { return {EntryField::Ignore, i}; }

    // A text box (as against a check box or an option button).
    bool isText() const { return field < EntryField::Ignore; }
    // A key the form has: rate rows 1..8, recovery rows 0..29, choices 0 and 1.
    bool isValid() const;
    friend bool operator==(const EntryKey &, const EntryKey &) = default;
};

// The control name of a key ("t2(17)", "bvno", "Check1").
QString EntryControlName(const EntryKey &key);
// The key of a control name; nullopt for a name that is not a box or mark of the form.
std::optional<EntryKey> EntryKeyOfControl(const QString &name);

// The mask a box applies when it is left; nullopt for the boxes without one (names, fit points, notes).
std::optional<Mask> EntryMask(const EntryKey &key);

// The fit points a test is shown with: a file without a count (0) shows the usual four.
float ShownFitPoints(const TestRecord &record);

struct EntryBoxText
{
    EntryKey key;
    QString text;
};

// The texts of the number boxes and the borehole number for a record, as opening its file shows them,
// in the order they are set: bvno, TxtKinji, dept(0..1), prewl(0..1), the rate rows t1/q1(1..8), t2(0)
// "0.00" and wl2(0) the stable level, the recovery rows t2/wl2(1..29). Every number stands in its box's
// mask (the fit points whole), the rows beyond the record's counts are empty. The survey name, the
// notes, the options and the marks are not among them.
QList<EntryBoxText> RecordBoxTexts(const TestRecord &record);

// The end time that Enter in q1(i) proposes for rate row i+1: the number of t1(i) plus the number of
// t1(1), as a plain number with a leading blank unless negative.
QString ProposedRateTime(const QString &timeOfRow, const QString &timeOfFirstRow);

// A file may hold up to 21 rate rows and 100 readings, the form 8 and 29. When the record read holds
// more than the form shows, the words that tell the user which rows the form leaves out (they take no
// part in the sheet and a save drops them); empty when everything fits.
QString RowsLeftOutOfFormText(const TestRecord &record);

class EntryForm : public QObject
{
    Q_OBJECT

public:
    // The form as it is built: t2(0) "0.00", TxtKinji "4", every other box empty, pumping and the
    // recovery formula chosen, nothing marked. Building it writes nothing into the record.
    EntryForm(TestRecord &record, DocumentState &document, QObject *parent = nullptr);

    // A box's text as typed or set: the text is stored (a double quote becomes "”", which the test
    // file can carry) and the box's change rule runs once, also when the text is the one the box held,
    // so that the record always holds what the boxes show. Every box stores its text or the number
    // read from it in its record field and marks the test modified; the stable level also shows itself
    // in wl2(0) and sets RecLevel[0]; the notes store the text with CR LF line ends and leave Modified
    // alone (entering the notes box marks the test instead).
    void setText(const EntryKey &key, const QString &text);
    QString text(const EntryKey &key) const;

    // The boxes by control name; false for a name that is not a text box of the form.
    bool setText(const QString &controlName, const QString &text);
    QString text(const QString &controlName) const;

    // Leaving a box: a number box writes full-width digits in ASCII and its text is rewritten with the
    // box's mask when it reads as a number. Leaving t1(i), i < 8, sets the start label of the next row;
    // leaving an empty q1(i) empties t1(i).
    void leave(const EntryKey &key);
    // A text box gaining the focus: a recovery box becomes the current recovery row and enables the
    // row buttons, every other box disables them; the notes box marks the test modified.
    void enter(const EntryKey &key);
    // Enter in q1(i), i = 1..7, before the focus moves on: an empty t1(i+1) gets the proposed time.
    void proposeNextRateTime(int row);

    // The marks and options, as clicked. The ignore mark of a reading holds only while its time and
    // level boxes both hold text; otherwise it is cleared again at once. An option button acts when
    // it becomes the chosen one.
    void setChecked(const EntryKey &key, bool on);
    bool isChecked(const EntryKey &key) const;
    void setIgnored(int row, bool on) { setChecked(EntryKey::ignore(row), on); }
    void setTestKind(int kind) { setChecked({EntryField::TestKind, kind}, true); }
    void setMethod(int method) { setChecked({EntryField::Method, method}, true); }
    // Marking the test as analysis impossible sets FitPoints to 999 and disables the fit-point box;
    // clearing the mark takes the box's number again, "4" when it is above 20.
    void setAnalysisImpossible(bool on) { setChecked({EntryField::AnalysisImpossible, 0}, on); }
    bool ignored(int row) const { return isChecked(EntryKey::ignore(row)); }
    int testKind() const { return m_held.testKind; }
    int method() const { return m_held.method; }
    bool analysisImpossible() const { return m_held.analysisImpossible; }
    bool fitPointsEnabled() const { return !m_held.analysisImpossible; }

    // The start label of rate row i+1 (Label9(i), i = 0..7).
    QString startLabel(int i) const { return m_held.startLabels[static_cast<size_t>(i)]; }

    // The buttons on the recovery rows. The preset times go into t2(1..29). Insert and delete move the
    // readings of the rows from the current recovery row on, each with its time, its level and its
    // ignore mark: the deleted reading's mark goes with it, the inserted row is empty and unmarked.
    // Insert refuses (false, nothing changed) while the last row holds a time or a level, which it
    // would push out of the form.
    void presetRecoveryTimes();
    // Imported recovery readings written into the boxes as if they were typed: t2(1..29) and wl2(1..29)
    // take the import's texts (rows without a reading are emptied), prewl(1) the stable level when one
    // was taken (which sets row 0 through its rule). The ignore marks of the rows it writes are cleared
    // first: they belonged to the readings the import replaces. Nothing else changes; the test is
    // modified.
    void fillRecoveryReadings(const RecoveryImport &import);
    bool insertRecoveryRow();
    void deleteRecoveryRow();
    bool lastRecoveryRowHolds() const;
    int currentRecoveryRow() const { return m_held.currentRecoveryRow; }
    bool rowButtonsEnabled() const { return m_held.rowButtons; }

    // Which rate volume and recovery level boxes hold text: the row counts of the derivation.
    WindowFill fill() const;

    // The form's part of the window's document steps; Modified, the caption, the paths and the focus
    // stay the caller's. Through the change rules the record then holds what the boxes show.
    // At start-up: the kind, fit points, notes and method of the record as the start-up left it.
    void showStartUp();
    // A test read from a file, as the open command shows it: every box from the record with its mask,
    // the rows beyond the counts empty, fit points 0 shown as 4, the marks and the start labels.
    void showRecord();
    // The new-test command: the record cleared (ClearTestRecord) and the boxes of a new test; the
    // survey name, the borehole number and the method stay.
    void clearTest();

    TestRecord &record() const { return m_record; }
    DocumentState &document() const { return m_document; }

    // Everything the form holds, boxes, marks, labels and buttons, to be put back later: a batch run
    // shows its files in the form and then returns to the test the user was working on.
    struct State
    {
        QString surveyName, boreholeNo, fitPoints, notes;
        std::array<QString, 4> levels;
        std::array<QString, WindowRateRows + 1> rateTime, rateVolume;
        std::array<QString, WindowRecoveryRows> recTime, recLevel;
        std::array<bool, WindowRecoveryRows> ignored{};
        std::array<QString, WindowRateRows> startLabels;
        int testKind = 0;
        int method = 0;
        bool analysisImpossible = false;
        int currentRecoveryRow = 0;
        bool rowButtons = false;
    };
    State state() const { return m_held; }
    // Puts the form back as held, without the change rules: the record is the caller's to put back.
    // Every box, mark, label and button state that differs is reported as a change.
    void restore(const State &held);

signals:
    // What the form changed: a box's text, a mark, a start label, the fit-point box's state, the row
    // buttons. A view shows them; a change it forwards itself comes back here once.
    void textChanged(const EntryKey &key, const QString &text);
    void checkedChanged(const EntryKey &key, bool on);
    void startLabelChanged(int i, const QString &text);
    void fitPointsEnabledChanged(bool enabled);
    void rowButtonsEnabledChanged(bool enabled);
    // A rule stored into the record (every box, mark and option, the row buttons): what shows the test
    // follows. Also for a text set again unchanged, since the record may have held another value.
    void edited();

private:
    QString &slot(const EntryKey &key);
    void store(const EntryKey &key, const QString &text);
    void show(const EntryKey &key, const QString &text);
    void setStartLabel(int i, const QString &text);
    // Row to takes the reading of row from: time, level and ignore mark.
    void moveReading(int from, int to);
    void clearReading(int row);
    // The row's ignore mark set as it is, past setChecked's rule for a row without a reading.
    void placeMark(int row, bool mark);
    void setRowButtons(bool enabled);
    void setModified()
    {
        m_document.Modified = true;
        emit edited();
    }

    TestRecord &m_record;
    DocumentState &m_document;
    State m_held; // what the boxes, marks, labels and buttons hold
};
