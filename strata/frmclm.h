// SPDX-License-Identifier: GPL-3.0-or-later
// The stratum editor "地層区分": edits the stratum table in place, two pages of ten rows, and opens
// and saves it as a stratum file. Modeless.
#pragma once

#include "strata/stratumfile.h"

#include <QPointer>
#include <QWidget>
#include <array>

class Dialogs;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class FrmClm : public QWidget
{
    Q_OBJECT

public:
    // Reads the item list of appFolder (creating it with its defaults when missing) and shows the table
    // and path of state on the first page.
    FrmClm(StrataState &state, const QString &appFolder, Dialogs &dialogs, QWidget *parent = nullptr);
    ~FrmClm() override;

    const StratumItemList &itemList() const { return m_itemList; }
    int page() const { return m_page; }
    int focusRow() const { return m_focusRow; }

    // Shows the table and the path as they are now, after a result list run read another stratum file
    // into them: the rows of the current page as on opening (a row without depth shows nothing and
    // keeps its name) and the file-name box.
    void showTable();

    // The commands of the buttons.
    void setPage(int page);
    void insertRow();
    void deleteRow();
    void clearTable();
    void openFile();
    // The open command's steps for a file already chosen (the file named on the command line).
    void openPath(const QString &path);
    void saveFile(bool overwrite);

    // The file filters of the open and save dialogs.
    static QStringList openFilters();
    static QStringList saveFilters();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildFileNameRow(QVBoxLayout &top);
    QLayout *buildRows();
    QLayout *buildCommandColumn();
    void connectCommands();
    void setTabOrders();
    void rebuildList(int row);
    void refreshRows();
    void showRows(); // a row without depth shows empty boxes
    int slotOf(int row) const { return row + 10 * m_page; }
    void depthChanged(int row, const QString &text);
    void nameChanged(int row, const QString &text);
    void leaveName(int row);
    bool keyPressed(QWidget *box, int key);
    void writeItemList();

    StrataState &m_state;
    QString m_appFolder;
    Dialogs &m_dialogs;
    StratumItemList m_itemList;   // the names used, offered in every row's list
    StratumItemList m_itemBackup; // the scratch copy a move to the front works on
    int m_page = 0;
    int m_focusRow = 0;
    bool m_filling = false;
    bool m_closed = false;

    QLabel *m_fileNameLabel = nullptr;
    QLineEdit *m_fileNameBox = nullptr; // ClmFName
    std::array<QLabel *, 10> m_rowLabel{};
    std::array<QLineEdit *, 10> m_depthBox{};
    std::array<QComboBox *, 10> m_nameBox{};
    std::array<QRadioButton *, 2> m_pageButton{};
    std::array<QPushButton *, 2> m_insertDeleteButton{};
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_openButton = nullptr;
    std::array<QPushButton *, 2> m_saveButton{};
    QPushButton *m_closeButton = nullptr;
};

// Shows the stratum editor held in editor (OpenWindow): made beside parent when none is open, else the
// open one comes to the front.
FrmClm *ShowStratumEditor(QPointer<FrmClm> &editor, StrataState &state, const QString &appFolder,
                          Dialogs &dialogs, QWidget *parent = nullptr);
