// SPDX-License-Identifier: GPL-3.0-or-later
// The result list window "試験結果一覧表": five selection rows of folder, stem and stratum file, the
// title, the list options, and the buttons that start the printed list, the text result list and the
// comment text. Modeless.
#pragma once

#include "list/depthprofile.h"
#include "list/evaluation.h"
#include "list/listselection.h"
#include "list/liststate.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class Dialogs;
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ListRun;
struct Session;
struct StrataState;

class IchiranHyo : public QWidget
{
    Q_OBJECT
public:
    IchiranHyo(Session &session, StrataState &strata, ListState &list, Dialogs &dialogs,
               QWidget *parent = nullptr);

    // The opening steps: reads the selection file, fills the boxes, shows the window with the focus in
    // row 0's folder box. A window already open is only brought forward, its boxes as they are.
    void openList();

    int currentRow() const { return m_currentRow; }
    ListBoxes boxes() const;

    // The buttons' commands, callable without the window's events.
    void evaluate(ListOutput output);
    // "CSVファイル出力(&V)": the evaluation of the text list, written as a CSV file for spreadsheets.
    void evaluateCsv();
    void makeComment();
    // "深度分布(&Z)": k against depth, a page a borehole, of the rows' tests.
    void makeDepthProfile();
    void browseTestFile();
    void browseStratumFile();
    void clearRows();

signals:
    // What the window asks of the other windows.
    void printedListReady();         // after an evaluation with "一覧表印刷(&P)": the list preview
    void strataEditorRequested();    // "地層区分(&F)": show the stratum editor, modeless
    void printerSettingsRequested(); // "プリンタ(&S)": the printer-settings command
    // Before and after every run that reads test files into the record (the lists, the comment text and
    // the depth profiles), so the main window can hold its own test and return to it.
    void filesReading();
    void filesRead();
    // After every such run, which also read the rows' stratum files into the shared StrataState.
    void strataRead();
    // "深度分布(&Z)": the profiles of the rows' tests for their preview.
    void depthProfileReady(const std::vector<BoreholeProfile> &profiles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's sections, top to bottom.
    QLayout *buildSelectionRows();
    QLayout *buildTitleRow();
    QLayout *buildListOptions();
    QLayout *buildCommandButtons();
    QWidget *buildStatusLine();
    void setRowTabOrder();
    // A run over the given boxes (the window's, taken when the command starts) that tells the status
    // line and the folder boxes as it goes.
    ListRun makeRun(ListBoxes &current);
    void setStatus(const QString &text);
    void rowBoxFocused(int row, bool stratumBox);
    void moveOn(QLineEdit *from);
    void tellLeftOut(int leftOut, int limit, const QString &what);
    void warn(const QString &text);
    void warnNotWritten(const QString &path, const QString &error);
    // Test files of the selection left out because their names cannot be read.
    void warnUnreadable(const ListBoxes &current);
    QString chooseFile(bool save, const QStringList &filters, const QString &proposed);
    void runList(ListOutput output, const std::function<void()> &write);
    // A run that reads the rows' files, between filesReading and filesRead, then strataRead.
    void readFiles(const std::function<void()> &run);
    void writeListFile(const QStringList &filters,
                       const std::function<bool(const QString &path, QString *error)> &write);

    Session &m_session;
    StrataState &m_strata;
    ListState &m_list;
    Dialogs &m_dialogs;
    int m_currentRow = 0;

    std::array<QLineEdit *, ListRowCount> m_folderBoxes{};
    std::array<QLineEdit *, ListRowCount> m_stemBoxes{};
    std::array<QLineEdit *, ListRowCount> m_stratumBoxes{};
    std::array<QRadioButton *, ListRowCount> m_rowMarks{};
    std::array<QPushButton *, 2> m_browseButtons{};
    std::array<QRadioButton *, 2> m_exponentButtons{};
    QLineEdit *m_titleBox = nullptr;
    QCheckBox *m_perMetreMark = nullptr;
    QCheckBox *m_clayGroundMark = nullptr;
    QLabel *m_status = nullptr;
};
