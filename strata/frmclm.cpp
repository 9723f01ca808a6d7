// SPDX-License-Identifier: GPL-3.0-or-later
#include "strata/frmclm.h"

#include "core/controlname.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/numberbox.h"
#include "ui/common/windowkeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

const QString Caption = QStringLiteral("地層区分");

QString depthText(float depth)
{
    return depth == 0.0f ? QString() : FormatMask(depth, Mask::D2);
}

// The number of a depth box as the table holds it; a value beyond the single-precision range is kept
// as infinite, which the file writer refuses.
float depthOfText(const QString &text)
{
    const double v = NumberOfBox(text);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

bool isLeaving(const QFocusEvent *e)
{
    // Opening a drop-down list or switching to another window does not leave the box.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

FrmClm::FrmClm(StrataState &state, const QString &appFolder, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_appFolder(appFolder), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmClm"));
    setWindowTitle(Caption);
    CloseOnEscape(*this);
    buildControls();

    m_itemList = ReadStratumItemList(m_appFolder);
    for (int i = 0; i < 10; ++i)
        rebuildList(i);
    showTable();
    m_depthBox[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::showTable()
{
    m_filling = true;
    // While filling, a row without depth shows nothing and the table keeps its name.
    showRows();
    m_fileNameBox->setText(m_state.StratumFilePath);
    m_filling = false;
}

FrmClm::~FrmClm()
{
    // A window deleted with its owner, without being closed, still keeps the names used.
    if (!m_closed) writeItemList();
}

void FrmClm::buildControls()
{
    auto *top = new QVBoxLayout(this);
    buildFileNameRow(*top);
    auto *middle = new QHBoxLayout;
    top->addLayout(middle);
    middle->addLayout(buildRows(), 1);
    middle->addLayout(buildCommandColumn());
    connectCommands();
    setTabOrders();
}

void FrmClm::buildFileNameRow(QVBoxLayout &top)
{
    m_fileNameLabel = new QLabel(QStringLiteral("地層区分ファイル"), this);
    m_fileNameLabel->setObjectName(QStringLiteral("Label18"));
    m_fileNameBox = new QLineEdit(this);
    m_fileNameBox->setObjectName(QStringLiteral("ClmFName"));
    m_fileNameLabel->setBuddy(m_fileNameBox);
    top.addWidget(m_fileNameLabel);
    top.addWidget(m_fileNameBox);
}

// The ten rows of the page: number label, depth box and name box, under their two captions.
QLayout *FrmClm::buildRows()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // "M" for the metres of the heading: "D" is the delete button's.
    auto *label1 = new QLabel(QStringLiteral("深度（ｍ）(&M)"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    auto *label2 = new QLabel(QStringLiteral("地　層　名(&K)"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignCenter);
    grid->addWidget(label1, 0, 1);
    grid->addWidget(label2, 0, 2);
    for (int i = 0; i < 10; ++i) {
        const auto s = static_cast<size_t>(i);
        auto *lbl = new QLabel(StratumRowLabel(i), this);
        lbl->setObjectName(ControlName("LblNo", i));
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl->setMinimumWidth(lbl->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        auto *dep = new QLineEdit(this);
        dep->setObjectName(ControlName("SouDep", i));
        dep->setAlignment(Qt::AlignRight);
        dep->setFixedWidth(dep->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 16);
        auto *kubun = new QComboBox(this);
        kubun->setObjectName(ControlName("Kubun", i));
        kubun->setEditable(true);
        kubun->setInsertPolicy(QComboBox::NoInsert);
        kubun->setCompleter(nullptr);
        kubun->setMaxVisibleItems(StratumRows);
        kubun->setMinimumWidth(kubun->fontMetrics().horizontalAdvance(QStringLiteral("砂質土～礫混り土")) +
                               40);
        lbl->setBuddy(dep);
        m_rowLabel[s] = lbl;
        m_depthBox[s] = dep;
        m_nameBox[s] = kubun;
        grid->addWidget(lbl, i + 1, 0);
        grid->addWidget(dep, i + 1, 1);
        grid->addWidget(kubun, i + 1, 2);
        if (i == 0) {
            label1->setBuddy(dep);
            label2->setBuddy(kubun);
        }
        connect(dep, &QLineEdit::textChanged, this, [this, i](const QString &t) { depthChanged(i, t); });
        // A row shown without depth on opening hides the name its slot keeps; a depth typed into it
        // makes the row the one shown, with the name its box shows, not the hidden one.
        connect(dep, &QLineEdit::textEdited, this, [this, i] {
            m_state.table.StratumName[static_cast<size_t>(slotOf(i))] =
                m_nameBox[static_cast<size_t>(i)]->currentText();
        });
        connect(kubun, &QComboBox::editTextChanged, this, [this, i](const QString &t) { nameChanged(i, t); });
        dep->installEventFilter(this);
        kubun->installEventFilter(this);
        kubun->lineEdit()->installEventFilter(this);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(11, 1);
    return grid;
}

// The page buttons and the command buttons.
QLayout *FrmClm::buildCommandColumn()
{
    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    auto *frame6 = new QGroupBox(this);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto *frameLayout = new QVBoxLayout(frame6);
    const QString pageText[2] = {QStringLiteral("1～10(&T)"), QStringLiteral("11～20(&B)")};
    for (int p = 0; p < 2; ++p) {
        auto *b = new QRadioButton(pageText[p], frame6);
        b->setObjectName(ControlName("OptFNOsel", p));
        frameLayout->addWidget(b);
        m_pageButton[static_cast<size_t>(p)] = b;
        if (p == 0) b->setChecked(true);
        connect(b, &QRadioButton::toggled, this, [this, p](bool on) {
            if (on) setPage(p);
        });
    }
    side->addWidget(frame6);

    auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        side->addWidget(b);
        return b;
    };
    m_insertDeleteButton[0] = button(QStringLiteral("挿入(&I)"), ControlName("CmdInDl", 0));
    m_insertDeleteButton[1] = button(QStringLiteral("削除(&D)"), ControlName("CmdInDl", 1));
    side->addSpacing(8);
    m_clearButton = button(QStringLiteral("クリア(&C)"), QStringLiteral("CmdClear"));
    side->addSpacing(8);
    m_openButton = button(QStringLiteral("開く(&R)"), QStringLiteral("CmdOpen"));
    m_saveButton[0] = button(QStringLiteral("保存(&S)"), ControlName("CmdNewSave", 0));
    m_saveButton[1] = button(QStringLiteral("上書保存(&O)"), ControlName("CmdNewSave", 1));
    side->addStretch(1);
    side->addSpacing(8);
    m_closeButton = button(QStringLiteral("閉じる(&Q)"), QStringLiteral("CmdCancel"));
    return side;
}

void FrmClm::connectCommands()
{
    connect(m_insertDeleteButton[0], &QPushButton::clicked, this, &FrmClm::insertRow);
    connect(m_insertDeleteButton[1], &QPushButton::clicked, this, &FrmClm::deleteRow);
    connect(m_clearButton, &QPushButton::clicked, this, &FrmClm::clearTable);
    connect(m_openButton, &QPushButton::clicked, this, &FrmClm::openFile);
    connect(m_saveButton[0], &QPushButton::clicked, this, [this] { saveFile(false); });
    connect(m_saveButton[1], &QPushButton::clicked, this, [this] { saveFile(true); });
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_fileNameBox, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_state.StratumFilePath = t; });
    m_fileNameBox->installEventFilter(this);
}

// Tab walks the file name, the rows (depth, then name), the page buttons and the command buttons.
void FrmClm::setTabOrders()
{
    QWidget *prev = m_fileNameBox;
    for (int i = 0; i < 10; ++i) {
        setTabOrder(prev, m_depthBox[static_cast<size_t>(i)]);
        setTabOrder(m_depthBox[static_cast<size_t>(i)], m_nameBox[static_cast<size_t>(i)]);
        prev = m_nameBox[static_cast<size_t>(i)];
    }
    for (QWidget *w : {static_cast<QWidget *>(m_pageButton[0]), static_cast<QWidget *>(m_pageButton[1]),
                       static_cast<QWidget *>(m_insertDeleteButton[0]),
                       static_cast<QWidget *>(m_insertDeleteButton[1]), static_cast<QWidget *>(m_clearButton),
                       static_cast<QWidget *>(m_openButton), static_cast<QWidget *>(m_saveButton[0]),
                       static_cast<QWidget *>(m_saveButton[1]), static_cast<QWidget *>(m_closeButton)}) {
        setTabOrder(prev, w);
        prev = w;
    }
}

QStringList FrmClm::openFilters()
{
    // The file dialog matches the patterns regardless of case, so "a.clm" is offered too.
    return {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("Corelithファイル (*.CRL)"),
            QStringLiteral("すべてのファイル (*.*)")};
}

QStringList FrmClm::saveFilters()
{
    return {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("すべてのファイル (*.*)")};
}

// The drop-down list of one row holds the used names, its text stays as it is.
void FrmClm::rebuildList(int row)
{
    QComboBox *box = m_nameBox[static_cast<size_t>(row)];
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    for (size_t i = 0; i < StratumRows; ++i)
        if (!m_itemList[i].isEmpty()) box->addItem(m_itemList[i]);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void FrmClm::refreshRows()
{
    for (int i = 0; i < 10; ++i) {
        const auto s = static_cast<size_t>(slotOf(i));
        const auto r = static_cast<size_t>(i);
        m_rowLabel[r]->setText(StratumRowLabel(slotOf(i)));
        m_depthBox[r]->setText(depthText(m_state.table.StratumDepth[s]));
        m_nameBox[r]->setEditText(m_state.table.StratumName[s]);
    }
}

void FrmClm::depthChanged(int row, const QString &text)
{
    if (m_filling) return;
    m_state.table.StratumDepth[static_cast<size_t>(slotOf(row))] = depthOfText(text);
}

void FrmClm::nameChanged(int row, const QString &text)
{
    if (m_filling) return;
    if (text.contains(u'"')) {
        // The stratum file cannot carry a double quote: it becomes "”" as it is typed.
        QLineEdit *edit = m_nameBox[static_cast<size_t>(row)]->lineEdit();
        const int cursor = edit->cursorPosition();
        edit->setText(WithoutDoubleQuotes(text));
        edit->setCursorPosition(cursor);
        return;
    }
    m_state.table.StratumName[static_cast<size_t>(slotOf(row))] = text;
}

void FrmClm::leaveName(int row)
{
    QComboBox *box = m_nameBox[static_cast<size_t>(row)];
    const QString text = box->currentText();
    if (!MoveStratumItemToFront(m_itemList, m_itemBackup, text)) return;
    for (int i = 0; i < 10; ++i)
        rebuildList(i);
    box->setEditText(text);
}

void FrmClm::setPage(int page)
{
    QRadioButton *button = m_pageButton[static_cast<size_t>(page)];
    if (!button->isChecked()) {
        button->setChecked(true); // comes back here through the button
        return;
    }
    m_page = page;
    refreshRows();
}

void FrmClm::insertRow()
{
    InsertStratumRow(m_state.table, slotOf(m_focusRow));
    refreshRows();
    m_depthBox[static_cast<size_t>(m_focusRow)]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::deleteRow()
{
    DeleteStratumRow(m_state.table, slotOf(m_focusRow));
    refreshRows();
    m_depthBox[static_cast<size_t>(m_focusRow)]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::clearTable()
{
    ClearStratumTable(m_state.table);
    m_state.StratumFilePath.clear();
    m_fileNameBox->clear();
    for (int i = 0; i < 10; ++i) {
        m_depthBox[static_cast<size_t>(i)]->clear();
        m_nameBox[static_cast<size_t>(i)]->setEditText(QString());
    }
    m_depthBox[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::showRows()
{
    for (int i = 0; i < 10; ++i) {
        const auto s = static_cast<size_t>(slotOf(i));
        const auto r = static_cast<size_t>(i);
        if (m_state.table.StratumDepth[s] != 0.0f) {
            m_depthBox[r]->setText(FormatMask(m_state.table.StratumDepth[s], Mask::D2));
            m_nameBox[r]->setEditText(m_state.table.StratumName[s]);
        } else {
            // After opening a file, an empty depth box empties the row's name as well.
            m_depthBox[r]->clear();
            m_nameBox[r]->setEditText(QString());
        }
    }
}

void FrmClm::openFile()
{
    // The dialog starts in the folder of the current file, when it has one, else in the folder used
    // last.
    const auto chosen = m_dialogs.openFileName(this, QStringLiteral("地層区分ファイルを開く"),
                                               FolderOf(m_state.StratumFilePath), openFilters());
    if (!chosen || chosen->isEmpty()) return;
    openPath(*chosen);
}

void FrmClm::openPath(const QString &path)
{
    m_state.StratumFilePath = path;
    ReadStratumFile(m_state);
    m_fileNameBox->setText(path);
    setPage(0);
    showRows();
    m_depthBox[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::saveFile(bool overwrite)
{
    const QString current = m_state.StratumFilePath;
    const bool exists = !current.isEmpty() && QFileInfo(current).isFile();
    QString path = current;
    if (!overwrite || !exists) {
        const auto chosen = ChooseSavePath(m_dialogs, this, QStringLiteral("地層区分ファイルの保存"), current,
                                           saveFilters(), StratumSavePath);
        if (!chosen || chosen->isEmpty()) return;
        path = *chosen;
        m_state.StratumFilePath = path;
    }
    QString error;
    const bool written = WriteStratumFile(m_state, &error);
    if (path != m_fileNameBox->text()) m_fileNameBox->setText(path);
    if (!written)
        m_dialogs.message(this, QMessageBox::Warning, Caption,
                          QStringLiteral("地層区分ファイルを保存できませんでした。\n%1").arg(error),
                          QMessageBox::Ok);
}

// Enter and the arrow keys of the boxes; true when the key was taken.
bool FrmClm::keyPressed(QWidget *box, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (box == m_fileNameBox) {
        if (enter || key == Qt::Key_Down) {
            m_depthBox[0]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            m_pageButton[0]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        const auto r = static_cast<size_t>(i);
        if (box == m_depthBox[r]) {
            if (enter) {
                m_nameBox[r]->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                const int next = (i + (key == Qt::Key_Down ? 1 : 9)) % 10;
                m_depthBox[static_cast<size_t>(next)]->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        }
        if ((box == m_nameBox[r] || box == m_nameBox[r]->lineEdit()) && enter) {
            m_depthBox[static_cast<size_t>((i + 1) % 10)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

bool FrmClm::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w) return QWidget::eventFilter(watched, event);
    // A name box is the combo box or its line edit.
    int nameRow = -1, depthRow = -1;
    for (int i = 0; i < 10; ++i) {
        const auto r = static_cast<size_t>(i);
        if (w == m_nameBox[r] || w == m_nameBox[r]->lineEdit()) nameRow = i;
        if (w == m_depthBox[r]) depthRow = i;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keyPressed(w, static_cast<QKeyEvent *>(event)->key())) return true;
        break;
    case QEvent::FocusIn:
        if (w == m_fileNameBox || depthRow >= 0) {
            static_cast<QLineEdit *>(w)->selectAll();
            if (depthRow >= 0) m_focusRow = depthRow;
        } else if (nameRow >= 0 && w == m_nameBox[static_cast<size_t>(nameRow)]) {
            m_nameBox[static_cast<size_t>(nameRow)]->lineEdit()->selectAll();
            m_focusRow = nameRow;
        }
        break;
    case QEvent::FocusOut:
        if (!isLeaving(static_cast<QFocusEvent *>(event))) break;
        if (depthRow >= 0) {
            LeaveNumberBox(m_depthBox[static_cast<size_t>(depthRow)], Mask::D2);
        } else if (nameRow >= 0 && w == m_nameBox[static_cast<size_t>(nameRow)]) {
            leaveName(nameRow);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmClm::writeItemList()
{
    WriteStratumItemList(m_appFolder, m_itemList);
}

void FrmClm::closeEvent(QCloseEvent *event)
{
    writeItemList();
    m_closed = true;
    event->accept();
}

FrmClm *ShowStratumEditor(QPointer<FrmClm> &editor, StrataState &state, const QString &appFolder,
                          Dialogs &dialogs, QWidget *parent)
{
    FrmClm &shown = OpenWindow(editor, [&] {
        auto *made = new FrmClm(state, appFolder, dialogs, parent);
        if (parent) PlaceBeside(*made, *parent);
        return made;
    });
    BringToFront(shown);
    return &shown;
}
