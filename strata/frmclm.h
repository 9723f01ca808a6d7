// The stratum editor "地層区分": edits the stratum table in place, two pages of ten rows, and opens
// and saves it as a stratum file. Modeless.
#pragma once

#include "stratumfile.h"

#include <QPointer>
#include <QWidget>
#include <array>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmClm : public QWidget
{
    Q_OBJECT

public:
    // Reads the item list of appFolder (creating it with its defaults when missing) and shows the table
    // and path of state on the first page.
    FrmClm(StrataState &state, const QString &appFolder, Dialogs &dialogs, QWidget *parent = nullptr);
    ~FrmClm() override;

    const StratumItemList &itemList() const { return items_; }
    int page() const { return page_; }
    int focusRow() const { return focusRow_; }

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
    void saveFile(bool overwrite);

    // The file filters of the open and save dialogs.
    static QStringList OpenFilters();
    static QStringList SaveFilters();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void rebuildList(int row);
    void refreshRows();
    void showRows(); // a row without depth shows empty boxes
    int slotOf(int row) const { return row + 10 * page_; }
    void depthChanged(int row, const QString &text);
    void nameChanged(int row, const QString &text);
    void leaveName(int row);
    bool keyPressed(QWidget *box, int key);
    void writeItemList();

    StrataState &state_;
    QString appFolder_;
    Dialogs &dialogs_;
    StratumItemList items_;  // StratumItemList
    StratumItemList backup_; // StratumItemBackup
    int page_ = 0;
    int focusRow_ = 0;
    bool filling_ = false;
    bool closed_ = false;

    QLabel *label18_ = nullptr;
    QLineEdit *fileName_ = nullptr; // ClmFName
    std::array<QLabel *, 10> rowLabel_{};
    std::array<QLineEdit *, 10> depth_{};
    std::array<QComboBox *, 10> name_{};
    std::array<QRadioButton *, 2> pageButton_{};
    std::array<QPushButton *, 2> insertDelete_{};
    QPushButton *clear_ = nullptr;
    QPushButton *open_ = nullptr;
    std::array<QPushButton *, 2> save_{};
    QPushButton *close_ = nullptr;
};

// Shows the stratum editor held in editor: creates it when none is open, else raises the open one.
// The window deletes itself when closed.
FrmClm *ShowStratumEditor(QPointer<FrmClm> &editor, StrataState &state, const QString &appFolder,
                          Dialogs &dialogs, QWidget *parent = nullptr);
