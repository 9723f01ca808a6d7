#include "frmclm.h"

#include "dialogs.h"
#include "numberbox.h"
#include "numbers.h"
#include "testfile.h"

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

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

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
    : QWidget(parent, Qt::Window), state_(state), appFolder_(appFolder), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("FrmClm"));
    setWindowTitle(Caption);
    buildControls();

    items_ = ReadStratumItemList(appFolder_);
    for (int i = 0; i < 10; ++i)
        rebuildList(i);
    showTable();
    depth_[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::showTable()
{
    filling_ = true;
    // While filling, a row without depth shows nothing and the table keeps its name.
    showRows();
    fileName_->setText(state_.StratumFilePath);
    filling_ = false;
}

FrmClm::~FrmClm()
{
    // A window deleted with its owner, without being closed, still keeps the names used.
    if (!closed_) writeItemList();
}

void FrmClm::buildControls()
{
    auto *top = new QVBoxLayout(this);

    label18_ = new QLabel(QStringLiteral("地層区分ファイル"), this);
    label18_->setObjectName(QStringLiteral("Label18"));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("ClmFName"));
    label18_->setBuddy(fileName_);
    top->addWidget(label18_);
    top->addWidget(fileName_);

    auto *middle = new QHBoxLayout;
    top->addLayout(middle);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto *label1 = new QLabel(QStringLiteral("深度（ｍ）(&D)"), this);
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
        lbl->setObjectName(indexed("LblNo", i));
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl->setMinimumWidth(lbl->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        auto *dep = new QLineEdit(this);
        dep->setObjectName(indexed("SouDep", i));
        dep->setAlignment(Qt::AlignRight);
        dep->setFixedWidth(dep->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 16);
        auto *kubun = new QComboBox(this);
        kubun->setObjectName(indexed("Kubun", i));
        kubun->setEditable(true);
        kubun->setInsertPolicy(QComboBox::NoInsert);
        kubun->setCompleter(nullptr);
        kubun->setMaxVisibleItems(StratumRows);
        kubun->setMinimumWidth(kubun->fontMetrics().horizontalAdvance(QStringLiteral("砂質土～礫混り土")) +
                               40);
        lbl->setBuddy(dep);
        rowLabel_[s] = lbl;
        depth_[s] = dep;
        name_[s] = kubun;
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
            state_.table.StratumName[static_cast<size_t>(slotOf(i))] =
                name_[static_cast<size_t>(i)]->currentText();
        });
        connect(kubun, &QComboBox::editTextChanged, this, [this, i](const QString &t) { nameChanged(i, t); });
        dep->installEventFilter(this);
        kubun->installEventFilter(this);
        kubun->lineEdit()->installEventFilter(this);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(11, 1);
    middle->addLayout(grid, 1);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    auto *frame6 = new QGroupBox(this);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto *frameLayout = new QVBoxLayout(frame6);
    const QString pageText[2] = {QStringLiteral("1～10(&T)"), QStringLiteral("11～20(&B)")};
    for (int p = 0; p < 2; ++p) {
        auto *b = new QRadioButton(pageText[p], frame6);
        b->setObjectName(indexed("OptFNOsel", p));
        frameLayout->addWidget(b);
        pageButton_[static_cast<size_t>(p)] = b;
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
    insertDelete_[0] = button(QStringLiteral("挿入(&I)"), indexed("CmdInDl", 0));
    insertDelete_[1] = button(QStringLiteral("削除(&D)"), indexed("CmdInDl", 1));
    side->addSpacing(8);
    clear_ = button(QStringLiteral("クリア(&C)"), QStringLiteral("CmdClear"));
    side->addSpacing(8);
    open_ = button(QStringLiteral("開く(&R)"), QStringLiteral("CmdOpen"));
    save_[0] = button(QStringLiteral("保存(&S)"), indexed("CmdNewSave", 0));
    save_[1] = button(QStringLiteral("上書保存(&O)"), indexed("CmdNewSave", 1));
    side->addStretch(1);
    side->addSpacing(8);
    close_ = button(QStringLiteral("閉じる(&Q)"), QStringLiteral("CmdCancel"));
    middle->addLayout(side);

    connect(insertDelete_[0], &QPushButton::clicked, this, &FrmClm::insertRow);
    connect(insertDelete_[1], &QPushButton::clicked, this, &FrmClm::deleteRow);
    connect(clear_, &QPushButton::clicked, this, &FrmClm::clearTable);
    connect(open_, &QPushButton::clicked, this, &FrmClm::openFile);
    connect(save_[0], &QPushButton::clicked, this, [this] { saveFile(false); });
    connect(save_[1], &QPushButton::clicked, this, [this] { saveFile(true); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(fileName_, &QLineEdit::textChanged, this,
            [this](const QString &t) { state_.StratumFilePath = t; });
    fileName_->installEventFilter(this);

    // Tab walks the file name, the rows (depth, then name), the page buttons and the command buttons.
    QWidget *prev = fileName_;
    for (int i = 0; i < 10; ++i) {
        setTabOrder(prev, depth_[static_cast<size_t>(i)]);
        setTabOrder(depth_[static_cast<size_t>(i)], name_[static_cast<size_t>(i)]);
        prev = name_[static_cast<size_t>(i)];
    }
    for (QWidget *w :
         {static_cast<QWidget *>(pageButton_[0]), static_cast<QWidget *>(pageButton_[1]),
          static_cast<QWidget *>(insertDelete_[0]), static_cast<QWidget *>(insertDelete_[1]),
          static_cast<QWidget *>(clear_), static_cast<QWidget *>(open_), static_cast<QWidget *>(save_[0]),
          static_cast<QWidget *>(save_[1]), static_cast<QWidget *>(close_)}) {
        setTabOrder(prev, w);
        prev = w;
    }
}

QStringList FrmClm::OpenFilters()
{
    // The file dialog matches the patterns regardless of case, so "a.clm" is offered too.
    return {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("Corelithファイル (*.CRL)"),
            QStringLiteral("すべてのファイル (*.*)")};
}

QStringList FrmClm::SaveFilters()
{
    return {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("すべてのファイル (*.*)")};
}

// The drop-down list of one row holds the used names, its text stays as it is.
void FrmClm::rebuildList(int row)
{
    QComboBox *box = name_[static_cast<size_t>(row)];
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    for (size_t i = 0; i < StratumRows; ++i)
        if (!items_[i].isEmpty()) box->addItem(items_[i]);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void FrmClm::refreshRows()
{
    for (int i = 0; i < 10; ++i) {
        const auto s = static_cast<size_t>(slotOf(i));
        const auto r = static_cast<size_t>(i);
        rowLabel_[r]->setText(StratumRowLabel(slotOf(i)));
        depth_[r]->setText(depthText(state_.table.StratumDepth[s]));
        name_[r]->setEditText(state_.table.StratumName[s]);
    }
}

void FrmClm::depthChanged(int row, const QString &text)
{
    if (filling_) return;
    state_.table.StratumDepth[static_cast<size_t>(slotOf(row))] = depthOfText(text);
}

void FrmClm::nameChanged(int row, const QString &text)
{
    if (filling_) return;
    if (text.contains(u'"')) {
        // The stratum file cannot carry a double quote: it becomes "”" as it is typed.
        QLineEdit *edit = name_[static_cast<size_t>(row)]->lineEdit();
        const int cursor = edit->cursorPosition();
        edit->setText(WithoutDoubleQuotes(text));
        edit->setCursorPosition(cursor);
        return;
    }
    state_.table.StratumName[static_cast<size_t>(slotOf(row))] = text;
}

void FrmClm::leaveName(int row)
{
    QComboBox *box = name_[static_cast<size_t>(row)];
    const QString text = box->currentText();
    if (!MoveStratumItemToFront(items_, backup_, text)) return;
    for (int i = 0; i < 10; ++i)
        rebuildList(i);
    box->setEditText(text);
}

void FrmClm::setPage(int page)
{
    QRadioButton *button = pageButton_[static_cast<size_t>(page)];
    if (!button->isChecked()) {
        button->setChecked(true); // comes back here through the button
        return;
    }
    page_ = page;
    refreshRows();
}

void FrmClm::insertRow()
{
    InsertStratumRow(state_.table, slotOf(focusRow_));
    refreshRows();
    depth_[static_cast<size_t>(focusRow_)]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::deleteRow()
{
    DeleteStratumRow(state_.table, slotOf(focusRow_));
    refreshRows();
    depth_[static_cast<size_t>(focusRow_)]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::clearTable()
{
    ClearStratumTable(state_.table);
    state_.StratumFilePath.clear();
    fileName_->clear();
    for (int i = 0; i < 10; ++i) {
        depth_[static_cast<size_t>(i)]->clear();
        name_[static_cast<size_t>(i)]->setEditText(QString());
    }
    depth_[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::showRows()
{
    for (int i = 0; i < 10; ++i) {
        const auto s = static_cast<size_t>(slotOf(i));
        const auto r = static_cast<size_t>(i);
        if (state_.table.StratumDepth[s] != 0.0f) {
            depth_[r]->setText(FormatMask(state_.table.StratumDepth[s], Mask::D2));
            name_[r]->setEditText(state_.table.StratumName[s]);
        } else {
            // After opening a file, an empty depth box empties the row's name as well.
            depth_[r]->clear();
            name_[r]->setEditText(QString());
        }
    }
}

void FrmClm::openFile()
{
    // The dialog starts in the folder of the current file, when it has one.
    const QFileInfo current(state_.StratumFilePath);
    const QString folder = !state_.StratumFilePath.isEmpty() && current.absoluteDir().exists()
                               ? current.absolutePath()
                               : QString();
    const auto chosen =
        dialogs_.openFileName(this, QStringLiteral("地層区分ファイルを開く"), folder, OpenFilters());
    if (!chosen || chosen->isEmpty()) return;
    const QString path = *chosen;
    state_.StratumFilePath = path;
    ReadStratumFile(state_);
    fileName_->setText(path);
    setPage(0);
    showRows();
    depth_[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::saveFile(bool overwrite)
{
    const QString current = state_.StratumFilePath;
    const bool exists = !current.isEmpty() && QFileInfo(current).isFile();
    QString path = current;
    if (!overwrite || !exists) {
        const auto chosen =
            ChooseSavePath(dialogs_, this, QStringLiteral("地層区分ファイルの保存"), current, SaveFilters());
        if (!chosen || chosen->isEmpty()) return;
        path = StratumSavePath(*chosen);
        state_.StratumFilePath = path;
    }
    QString error;
    const bool written = WriteStratumFile(state_, &error);
    if (path != fileName_->text()) fileName_->setText(path);
    if (!written)
        dialogs_.message(this, QMessageBox::Warning, Caption,
                         QStringLiteral("地層区分ファイルを保存できませんでした。\n%1").arg(error),
                         QMessageBox::Ok);
}

// Enter and the arrow keys of the boxes; true when the key was taken.
bool FrmClm::keyPressed(QWidget *box, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (box == fileName_) {
        if (enter || key == Qt::Key_Down) {
            depth_[0]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            pageButton_[0]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        const auto r = static_cast<size_t>(i);
        if (box == depth_[r]) {
            if (enter) {
                name_[r]->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                const int next = (i + (key == Qt::Key_Down ? 1 : 9)) % 10;
                depth_[static_cast<size_t>(next)]->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        }
        if ((box == name_[r] || box == name_[r]->lineEdit()) && enter) {
            depth_[static_cast<size_t>((i + 1) % 10)]->setFocus(Qt::OtherFocusReason);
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
        if (w == name_[r] || w == name_[r]->lineEdit()) nameRow = i;
        if (w == depth_[r]) depthRow = i;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keyPressed(w, static_cast<QKeyEvent *>(event)->key())) return true;
        break;
    case QEvent::FocusIn:
        if (w == fileName_ || depthRow >= 0) {
            static_cast<QLineEdit *>(w)->selectAll();
            if (depthRow >= 0) focusRow_ = depthRow;
        } else if (nameRow >= 0 && w == name_[static_cast<size_t>(nameRow)]) {
            name_[static_cast<size_t>(nameRow)]->lineEdit()->selectAll();
            focusRow_ = nameRow;
        }
        break;
    case QEvent::FocusOut:
        if (!isLeaving(static_cast<QFocusEvent *>(event))) break;
        if (depthRow >= 0) {
            LeaveNumberBox(depth_[static_cast<size_t>(depthRow)], Mask::D2);
        } else if (nameRow >= 0 && w == name_[static_cast<size_t>(nameRow)]) {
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
    WriteStratumItemList(appFolder_, items_);
}

void FrmClm::closeEvent(QCloseEvent *event)
{
    writeItemList();
    closed_ = true;
    event->accept();
}

FrmClm *ShowStratumEditor(QPointer<FrmClm> &editor, StrataState &state, const QString &appFolder,
                          Dialogs &dialogs, QWidget *parent)
{
    if (!editor) {
        editor = new FrmClm(state, appFolder, dialogs, parent);
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}
