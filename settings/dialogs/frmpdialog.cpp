#include "frmpdialog.h"

#include "entrykeys.h"
#include "numberbox.h"
#include "numbers.h"
#include "printerlayer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

const QList<int> &PaperSizeCodes()
{
    static const QList<int> codes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    return codes;
}

QString PaperSizeName(int code)
{
    static const QStringList names{
        QStringLiteral("その他(不明)"),
        QStringLiteral("レター、8 1/2 x 11 inch"),
        QStringLiteral("レター スモール、8 1/2 x 11 inch"),
        QStringLiteral("タブロイド、11 x 17 inch"),
        QStringLiteral("レジャー、17 x 11 inch"),
        QStringLiteral("リーガル、8 1/2 x 14 inch"),
        QStringLiteral("ステートメント、5 1/2 x 8 1/2 inch"),
        QStringLiteral("エグゼクティブ、7 1/2 x 10 1/2 inch"),
        QStringLiteral("A3、297 x 420 mm"),
        QStringLiteral("A4、210 x 297 mm"),
        QStringLiteral("A4 Small、210 x 297 mm"),
        QStringLiteral("A5、148 x 210 mm"),
        QStringLiteral("B4、250 x 354 mm"),
        QStringLiteral("B5、182 x 257 mm"),
        QStringLiteral("フォリオ、8 1/2 x 13 inch"),
        QStringLiteral("クォート、215 x 275 mm"),
    };
    return names.value(ShownPaperSize(code));
}

const QList<int> &PaperBinCodes()
{
    static const QList<int> codes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 0};
    return codes;
}

QString PaperBinName(int code)
{
    static const QStringList names{
        QStringLiteral("その他(不明)"),
        QStringLiteral("上部トレイ"),
        QStringLiteral("下部トレイ"),
        QStringLiteral("中央トレイ"),
        QStringLiteral("手差し"),
        QStringLiteral("封筒フィーダ"),
        QStringLiteral("封筒、手差し可"),
        QStringLiteral("自動(既定値)"),
        QStringLiteral("トラクタフィーダ"),
        QStringLiteral("小型フィーダ"),
        QStringLiteral("大型トレイ"),
        QStringLiteral("大容量フィーダ"),
        QString(),
        QString(),
        QStringLiteral("カセットカートリッジ"),
    };
    const QString name = names.value(ShownPaperBin(code));
    return name.isEmpty() ? names.first() : name;
}

int ShownPaperSize(int code)
{
    return code >= 0 && code <= 15 ? code : 0;
}

int ShownPaperBin(int code)
{
    return code >= 0 && code <= 14 ? code : 0;
}

namespace {

// The copies the box's number stands for when it lies between 1 and 999, rounded as the "0" mask does.
std::optional<int> copiesInRange(const QString &text)
{
    const QString ascii = HalfWidthNumberText(text);
    if (!BeginsWithNumber(ascii)) return std::nullopt;
    const double number = NumberOfText(ascii);
    if (number < 1 || number > 999) return std::nullopt;
    return int(NumberOfText(FormatMask(number, Mask::Whole)));
}

// Form measures are twips: 15 to a pixel on a 96 dpi screen.
int pixels(int twips)
{
    return (twips + 7) / 15;
}

} // namespace

int CopiesOfText(const QString &text)
{
    return copiesInRange(text).value_or(1);
}

FrmPDialog::FrmPDialog(PrinterSetup &setup, bool &applyPending, PrinterLayer &layer, QWidget *parent)
    : QDialog(parent), setup_(setup), applyPending_(applyPending), layer_(layer), saved_(setup)
{
    setObjectName(QStringLiteral("FrmPDialog"));
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *keys = new EntryKeys(this);

    // The printer.
    auto *printerFrame = new QGroupBox(QStringLiteral("プリンタ"), this);
    printerFrame->setObjectName(QStringLiteral("Frame1"));
    auto *nameLabel = new QLabel(QStringLiteral("名前(&N):"), printerFrame);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    printerList_ = new QComboBox(printerFrame);
    printerList_->setObjectName(QStringLiteral("CmbPrName"));
    printerList_->setMinimumWidth(320);
    nameLabel->setBuddy(printerList_);
    driver_ = new QLabel(QStringLiteral("種類:    "), printerFrame);
    driver_->setObjectName(QStringLiteral("LblSyurui"));
    port_ = new QLabel(QStringLiteral("場所:    "), printerFrame);
    port_->setObjectName(QStringLiteral("LblBasyo"));
    auto *printerGrid = new QGridLayout(printerFrame);
    printerGrid->addWidget(nameLabel, 0, 0);
    printerGrid->addWidget(printerList_, 0, 1);
    printerGrid->addWidget(driver_, 1, 1);
    printerGrid->addWidget(port_, 2, 1);
    printerGrid->setColumnStretch(1, 1);

    // The paper and the copies.
    auto *paperFrame = new QGroupBox(QStringLiteral("用紙"), this);
    paperFrame->setObjectName(QStringLiteral("Frame2"));
    auto *sizeLabel = new QLabel(QStringLiteral("サイズ(&Z):"), paperFrame);
    sizeLabel->setObjectName(QStringLiteral("Label2"));
    paperList_ = new QComboBox(paperFrame);
    paperList_->setObjectName(QStringLiteral("CmbPSize"));
    sizeLabel->setBuddy(paperList_);
    auto *binLabel = new QLabel(QStringLiteral("給紙方法(&S):"), paperFrame);
    binLabel->setObjectName(QStringLiteral("Label3"));
    binList_ = new QComboBox(paperFrame);
    binList_->setObjectName(QStringLiteral("CmbKyushi"));
    binLabel->setBuddy(binList_);
    for (int code : PaperSizeCodes())
        paperList_->addItem(PaperSizeName(code), code);
    for (int code : PaperBinCodes())
        binList_->addItem(PaperBinName(code), code);
    auto *paperGrid = new QGridLayout(paperFrame);
    paperGrid->addWidget(sizeLabel, 0, 0);
    paperGrid->addWidget(paperList_, 0, 1);
    paperGrid->addWidget(binLabel, 1, 0);
    paperGrid->addWidget(binList_, 1, 1);
    paperGrid->setColumnStretch(1, 1);

    auto *copiesLabel = new QLabel(QStringLiteral("部数(&C)"), this);
    copiesLabel->setObjectName(QStringLiteral("Label4"));
    copiesBox_ = new QLineEdit(this);
    copiesBox_->setObjectName(QStringLiteral("TxbBusu"));
    copiesBox_->setAlignment(Qt::AlignRight);
    copiesBox_->setFixedWidth(56);
    copiesLabel->setBuddy(copiesBox_);
    keys->selectOnEntry(copiesBox_);
    // 999 at the top, 1 at the bottom: the bar holds the negated copies, so its up arrow adds one.
    copiesBar_ = new QScrollBar(Qt::Vertical, this);
    copiesBar_->setObjectName(QStringLiteral("VScroll1"));
    copiesBar_->setRange(-999, -1);
    copiesBar_->setSingleStep(1);
    copiesBar_->setPageStep(1);
    copiesBar_->setFixedHeight(copiesBox_->sizeHint().height());
    auto *copiesUnit = new QLabel(QStringLiteral("部 (1-999)"), this);
    copiesUnit->setObjectName(QStringLiteral("Label5"));
    auto *copiesRow = new QHBoxLayout;
    copiesRow->addWidget(copiesLabel);
    copiesRow->addSpacing(8);
    copiesRow->addWidget(copiesBox_);
    copiesRow->setSpacing(0);
    copiesRow->addWidget(copiesBar_);
    copiesRow->addSpacing(6);
    copiesRow->addWidget(copiesUnit);
    copiesRow->addStretch(1);

    // The orientation, with its sample placed in form measures.
    auto *orientFrame = new QGroupBox(QStringLiteral("印刷の向き"), this);
    orientFrame->setObjectName(QStringLiteral("Frame3"));
    orientFrame->setFixedSize(pixels(2520), pixels(1380));
    sample_ = new QLabel(QStringLiteral("A"), orientFrame);
    sample_->setObjectName(QStringLiteral("LblPOri"));
    sample_->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    sample_->setFrameStyle(QFrame::Box | QFrame::Plain);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setAutoFillBackground(true);
    sample_->setBackgroundRole(QPalette::Base);
    portrait_ = new QRadioButton(QStringLiteral("縦(&P)"), orientFrame);
    portrait_->setObjectName(QStringLiteral("OptPOri(0)"));
    portrait_->move(pixels(1140), pixels(540));
    landscape_ = new QRadioButton(QStringLiteral("横(&L)"), orientFrame);
    landscape_->setObjectName(QStringLiteral("OptPOri(1)"));
    landscape_->move(pixels(1140), pixels(900));
    connect(portrait_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showOrientation(1);
    });
    connect(landscape_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showOrientation(2);
    });

    auto *ok = new QPushButton(QStringLiteral("Ｏ　Ｋ (&O)"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル(&Q)"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok, &QPushButton::clicked, this, &FrmPDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FrmPDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *paperColumn = new QVBoxLayout;
    paperColumn->addWidget(paperFrame);
    paperColumn->addLayout(copiesRow);
    auto *grid = new QGridLayout(this);
    grid->addWidget(printerFrame, 0, 0, 1, 2);
    grid->addLayout(paperColumn, 1, 0);
    grid->addWidget(orientFrame, 1, 1, Qt::AlignTop);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(0, 1);

    // The copies box and its bar follow each other.
    connect(copiesBox_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const auto copies = copiesInRange(text)) {
            followingBox_ = true;
            copiesBar_->setValue(-*copies);
            followingBox_ = false;
        }
    });
    connect(copiesBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!followingBox_) copiesBox_->setText(QString::number(-value));
    });
    connect(copiesBox_, &QLineEdit::editingFinished, this, [this] {
        if (!copiesInRange(copiesBox_->text()))
            copiesBox_->setText(QStringLiteral("1"));
        else
            LeaveNumberBox(copiesBox_, std::nullopt);
    });

    // A choice in a paper list names a code; "その他(不明)" keeps the code held.
    connect(paperList_, &QComboBox::activated, this, [this](int index) {
        if (const int code = paperList_->itemData(index).toInt(); code != 0) paperSize_ = code;
    });
    connect(binList_, &QComboBox::activated, this, [this](int index) {
        if (const int code = binList_->itemData(index).toInt(); code != 0) paperBin_ = code;
    });
    connect(printerList_, &QComboBox::activated, this,
            [this](int index) { choosePrinter(printerList_->itemText(index)); });

    // Opening.
    applyPending_ = false;
    layer_.endDoc();
    portrait_->setChecked(true);
    showOrientation(1);
    currentName_ = setup_.PrinterName.isEmpty() ? layer_.deviceName() : setup_.PrinterName;

    const QStringList installed = layer_.installedPrinterNames();
    printerList_->addItems(installed);
    int current = printerList_->findText(currentName_, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current < 0 && !installed.isEmpty()) {
        // A printer that is gone: show the one printing would fall back to, the system's default.
        layer_.followDefaultPrinter();
        current = std::max(
            0, printerList_->findText(layer_.deviceName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (current >= 0) {
        printerList_->setCurrentIndex(current);
        choosePrinter(printerList_->itemText(current));
    } else {
        printerList_->setEnabled(false);
        nameLabel->setEnabled(false);
        showCopies(1);
        showPaperSize(ShownPaperSize(setup_.PaperSize));
        showPaperBin(ShownPaperBin(setup_.PaperBin));
    }
    if (!setup_.PrinterName.isEmpty()) {
        showCopies(setup_.Copies);
        showPaperSize(ShownPaperSize(setup_.PaperSize));
        showPaperBin(ShownPaperBin(setup_.PaperBin));
        if (setup_.Orientation == 1)
            portrait_->setChecked(true);
        else if (setup_.Orientation == 2)
            landscape_->setChecked(true);
    }

    setFixedSize(sizeHint());
}

void FrmPDialog::choosePrinter(const QString &name)
{
    layer_.followDefaultPrinter();
    layer_.selectPrinter(name);
    driver_->setText(QStringLiteral("種類:    ") + layer_.driverName());
    port_->setText(QStringLiteral("場所:    ") + layer_.port());
    const int copies = layer_.copies();
    showCopies(copies >= 1 && copies <= 999 ? copies : 1);
    showPaperSize(ShownPaperSize(layer_.paperSize()));
    showPaperBin(ShownPaperBin(layer_.paperBin()));
    if (layer_.orientation() == 1)
        portrait_->setChecked(true);
    else if (layer_.orientation() == 2)
        landscape_->setChecked(true);
}

void FrmPDialog::showPaperSize(int code)
{
    paperSize_ = code;
    paperList_->setCurrentIndex(paperList_->findData(code));
}

void FrmPDialog::showPaperBin(int code)
{
    // Bins 12 and 13 have no name: the list shows "その他(不明)" and the code is kept.
    paperBin_ = code;
    const int index = binList_->findData(code);
    binList_->setCurrentIndex(index >= 0 ? index : binList_->findData(0));
}

void FrmPDialog::showOrientation(int orientation)
{
    orientation_ = orientation;
    if (orientation == 1)
        sample_->setGeometry(pixels(360), pixels(620), pixels(420), pixels(555));
    else
        sample_->setGeometry(pixels(315), pixels(675), pixels(555), pixels(420));
}

void FrmPDialog::showCopies(int copies)
{
    copiesBox_->setText(QString::number(copies));
}

void FrmPDialog::accept()
{
    applyPending_ = true;
    layer_.followDefaultPrinter();
    const int copies = CopiesOfText(copiesBox_->text());
    layer_.setPaperSize(paperSize_);
    layer_.setPaperBin(paperBin_);
    layer_.setCopies(copies);
    layer_.setOrientation(orientation_);
    if (printerList_->currentIndex() >= 0) setup_.PrinterName = printerList_->currentText();
    setup_.PaperSize = int16_t(paperSize_);
    setup_.PaperBin = int16_t(paperBin_);
    setup_.Copies = int16_t(copies);
    setup_.Orientation = int16_t(orientation_);
    QDialog::accept();
}

void FrmPDialog::reject()
{
    setup_ = saved_;
    applyPending_ = true;
    QDialog::reject();
}

void RunPrinterDialog(Session &session, PrinterLayer &layer, QWidget *parent)
{
    FrmPDialog dialog(session.printer, session.PrinterApplyPending, layer, parent);
    dialog.exec();
}
