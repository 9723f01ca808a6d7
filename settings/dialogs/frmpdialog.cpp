// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialogs/frmpdialog.h"

#include "core/numbers.h"
#include "settings/dialogs/dialogbuttons.h"
#include "settings/dialogs/entrykeys.h"
#include "settings/printerlayer.h"
#include "ui/common/numberbox.h"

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
    : QDialog(parent), m_setup(setup), m_applyPending(applyPending), m_layer(layer), m_setupAtOpening(setup)
{
    setObjectName(QStringLiteral("FrmPDialog"));
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *keys = new EntryKeys(this);

    // Built in tab order.
    QWidget *printerFrame = buildPrinterFrame();
    QWidget *paperFrame = buildPaperFrame();
    QLayout *copiesRow = buildCopiesRow(*keys);
    QWidget *orientationFrame = buildOrientationFrame();
    QLayout *buttons =
        OkCancelButtons(*this, QStringLiteral("Ｏ　Ｋ (&O)"), QStringLiteral("キャンセル(&Q)"), Qt::Vertical);

    auto *paperColumn = new QVBoxLayout;
    paperColumn->addWidget(paperFrame);
    paperColumn->addLayout(copiesRow);
    auto *grid = new QGridLayout(this);
    grid->addWidget(printerFrame, 0, 0, 1, 2);
    grid->addLayout(paperColumn, 1, 0);
    grid->addWidget(orientationFrame, 1, 1, Qt::AlignTop);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(0, 1);

    connectCopies();
    connectLists();
    showSetupAtOpening();
    setFixedSize(sizeHint());
}

QWidget *FrmPDialog::buildPrinterFrame()
{
    auto *printerFrame = new QGroupBox(QStringLiteral("プリンタ"), this);
    printerFrame->setObjectName(QStringLiteral("Frame1"));
    m_printerNameLabel = new QLabel(QStringLiteral("名前(&N):"), printerFrame);
    m_printerNameLabel->setObjectName(QStringLiteral("Label1"));
    m_printerList = new QComboBox(printerFrame);
    m_printerList->setObjectName(QStringLiteral("CmbPrName"));
    m_printerList->setMinimumWidth(320);
    m_printerNameLabel->setBuddy(m_printerList);
    m_driverLabel = new QLabel(QStringLiteral("種類:    "), printerFrame);
    m_driverLabel->setObjectName(QStringLiteral("LblSyurui"));
    m_portLabel = new QLabel(QStringLiteral("場所:    "), printerFrame);
    m_portLabel->setObjectName(QStringLiteral("LblBasyo"));
    auto *printerGrid = new QGridLayout(printerFrame);
    printerGrid->addWidget(m_printerNameLabel, 0, 0);
    printerGrid->addWidget(m_printerList, 0, 1);
    printerGrid->addWidget(m_driverLabel, 1, 1);
    printerGrid->addWidget(m_portLabel, 2, 1);
    printerGrid->setColumnStretch(1, 1);
    return printerFrame;
}

QWidget *FrmPDialog::buildPaperFrame()
{
    auto *paperFrame = new QGroupBox(QStringLiteral("用紙"), this);
    paperFrame->setObjectName(QStringLiteral("Frame2"));
    auto *sizeLabel = new QLabel(QStringLiteral("サイズ(&Z):"), paperFrame);
    sizeLabel->setObjectName(QStringLiteral("Label2"));
    m_paperList = new QComboBox(paperFrame);
    m_paperList->setObjectName(QStringLiteral("CmbPSize"));
    sizeLabel->setBuddy(m_paperList);
    auto *binLabel = new QLabel(QStringLiteral("給紙方法(&S):"), paperFrame);
    binLabel->setObjectName(QStringLiteral("Label3"));
    m_binList = new QComboBox(paperFrame);
    m_binList->setObjectName(QStringLiteral("CmbKyushi"));
    binLabel->setBuddy(m_binList);
    for (int code : PaperSizeCodes())
        m_paperList->addItem(PaperSizeName(code), code);
    for (int code : PaperBinCodes())
        m_binList->addItem(PaperBinName(code), code);
    auto *paperGrid = new QGridLayout(paperFrame);
    paperGrid->addWidget(sizeLabel, 0, 0);
    paperGrid->addWidget(m_paperList, 0, 1);
    paperGrid->addWidget(binLabel, 1, 0);
    paperGrid->addWidget(m_binList, 1, 1);
    paperGrid->setColumnStretch(1, 1);
    return paperFrame;
}

QLayout *FrmPDialog::buildCopiesRow(EntryKeys &keys)
{
    auto *copiesLabel = new QLabel(QStringLiteral("部数(&C)"), this);
    copiesLabel->setObjectName(QStringLiteral("Label4"));
    m_copiesBox = new QLineEdit(this);
    m_copiesBox->setObjectName(QStringLiteral("TxbBusu"));
    m_copiesBox->setAlignment(Qt::AlignRight);
    m_copiesBox->setFixedWidth(56);
    copiesLabel->setBuddy(m_copiesBox);
    keys.selectOnEntry(m_copiesBox);
    // 999 at the top, 1 at the bottom: the bar holds the negated copies, so its up arrow adds one.
    m_copiesBar = new QScrollBar(Qt::Vertical, this);
    m_copiesBar->setObjectName(QStringLiteral("VScroll1"));
    m_copiesBar->setRange(-999, -1);
    m_copiesBar->setSingleStep(1);
    m_copiesBar->setPageStep(1);
    m_copiesBar->setFixedHeight(m_copiesBox->sizeHint().height());
    auto *copiesUnit = new QLabel(QStringLiteral("部 (1-999)"), this);
    copiesUnit->setObjectName(QStringLiteral("Label5"));
    auto *copiesRow = new QHBoxLayout;
    copiesRow->addWidget(copiesLabel);
    copiesRow->addSpacing(8);
    copiesRow->addWidget(m_copiesBox);
    copiesRow->setSpacing(0);
    copiesRow->addWidget(m_copiesBar);
    copiesRow->addSpacing(6);
    copiesRow->addWidget(copiesUnit);
    copiesRow->addStretch(1);
    return copiesRow;
}

// The orientation, with its sample placed in form measures.
QWidget *FrmPDialog::buildOrientationFrame()
{
    auto *orientFrame = new QGroupBox(QStringLiteral("印刷の向き"), this);
    orientFrame->setObjectName(QStringLiteral("Frame3"));
    orientFrame->setFixedSize(pixels(2520), pixels(1380));
    m_orientationSample = new QLabel(QStringLiteral("A"), orientFrame);
    m_orientationSample->setObjectName(QStringLiteral("LblPOri"));
    m_orientationSample->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    m_orientationSample->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_orientationSample->setAlignment(Qt::AlignCenter);
    m_orientationSample->setAutoFillBackground(true);
    m_orientationSample->setBackgroundRole(QPalette::Base);
    m_portrait = new QRadioButton(QStringLiteral("縦(&P)"), orientFrame);
    m_portrait->setObjectName(QStringLiteral("OptPOri(0)"));
    m_portrait->move(pixels(1140), pixels(540));
    m_landscape = new QRadioButton(QStringLiteral("横(&L)"), orientFrame);
    m_landscape->setObjectName(QStringLiteral("OptPOri(1)"));
    m_landscape->move(pixels(1140), pixels(900));
    connect(m_portrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showOrientation(OrientationPortrait);
    });
    connect(m_landscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showOrientation(OrientationLandscape);
    });
    return orientFrame;
}

// The copies box and its bar follow each other.
void FrmPDialog::connectCopies()
{
    connect(m_copiesBox, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const auto copies = copiesInRange(text)) {
            m_barFollowsBox = true;
            m_copiesBar->setValue(-*copies);
            m_barFollowsBox = false;
        }
    });
    connect(m_copiesBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_barFollowsBox) m_copiesBox->setText(QString::number(-value));
    });
    connect(m_copiesBox, &QLineEdit::editingFinished, this, [this] {
        if (!copiesInRange(m_copiesBox->text()))
            m_copiesBox->setText(QStringLiteral("1"));
        else
            LeaveNumberBox(m_copiesBox, std::nullopt);
    });
}

// A choice in a paper list names a code; "その他(不明)" keeps the code held.
void FrmPDialog::connectLists()
{
    connect(m_paperList, &QComboBox::activated, this, [this](int index) {
        if (const int code = m_paperList->itemData(index).toInt(); code != 0) m_paperSize = code;
    });
    connect(m_binList, &QComboBox::activated, this, [this](int index) {
        if (const int code = m_binList->itemData(index).toInt(); code != 0) m_paperBin = code;
    });
    connect(m_printerList, &QComboBox::activated, this,
            [this](int index) { choosePrinter(m_printerList->itemText(index)); });
}

// The printer in use with its own paper, copies and orientation; the program's printer choice over it
// when it names a printer.
void FrmPDialog::showSetupAtOpening()
{
    m_applyPending = false;
    m_layer.endDoc();
    m_portrait->setChecked(true);
    showOrientation(OrientationPortrait);
    m_printerName = m_setup.PrinterName.isEmpty() ? m_layer.deviceName() : m_setup.PrinterName;

    const QStringList installed = m_layer.installedPrinterNames();
    m_printerList->addItems(installed);
    int current = m_printerList->findText(m_printerName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current < 0 && !installed.isEmpty()) {
        // A printer that is gone: show the one printing would fall back to, the system's default.
        m_layer.followDefaultPrinter();
        current = std::max(
            0, m_printerList->findText(m_layer.deviceName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (current >= 0) {
        m_printerList->setCurrentIndex(current);
        choosePrinter(m_printerList->itemText(current));
    } else {
        m_printerList->setEnabled(false);
        m_printerNameLabel->setEnabled(false);
        showCopies(1);
        showPaperSize(ShownPaperSize(m_setup.PaperSize));
        showPaperBin(ShownPaperBin(m_setup.PaperBin));
    }
    if (!m_setup.PrinterName.isEmpty()) {
        showCopies(m_setup.Copies);
        showPaperSize(ShownPaperSize(m_setup.PaperSize));
        showPaperBin(ShownPaperBin(m_setup.PaperBin));
        checkOrientation(m_setup.Orientation);
    }
}

void FrmPDialog::checkOrientation(int orientation)
{
    if (orientation == OrientationPortrait)
        m_portrait->setChecked(true);
    else if (orientation == OrientationLandscape)
        m_landscape->setChecked(true);
}

void FrmPDialog::choosePrinter(const QString &name)
{
    m_layer.followDefaultPrinter();
    m_layer.selectPrinter(name);
    m_driverLabel->setText(QStringLiteral("種類:    ") + m_layer.driverName());
    m_portLabel->setText(QStringLiteral("場所:    ") + m_layer.port());
    const int copies = m_layer.copies();
    showCopies(copies >= 1 && copies <= 999 ? copies : 1);
    showPaperSize(ShownPaperSize(m_layer.paperSize()));
    showPaperBin(ShownPaperBin(m_layer.paperBin()));
    checkOrientation(m_layer.orientation());
}

void FrmPDialog::showPaperSize(int code)
{
    m_paperSize = code;
    m_paperList->setCurrentIndex(m_paperList->findData(code));
}

void FrmPDialog::showPaperBin(int code)
{
    // Bins 12 and 13 have no name: the list shows "その他(不明)" and the code is kept.
    m_paperBin = code;
    const int index = m_binList->findData(code);
    m_binList->setCurrentIndex(index >= 0 ? index : m_binList->findData(0));
}

void FrmPDialog::showOrientation(int orientation)
{
    m_orientation = orientation;
    if (orientation == OrientationPortrait)
        m_orientationSample->setGeometry(pixels(360), pixels(620), pixels(420), pixels(555));
    else
        m_orientationSample->setGeometry(pixels(315), pixels(675), pixels(555), pixels(420));
}

void FrmPDialog::showCopies(int copies)
{
    m_copiesBox->setText(QString::number(copies));
}

void FrmPDialog::accept()
{
    m_applyPending = true;
    m_layer.followDefaultPrinter();
    const int copies = CopiesOfText(m_copiesBox->text());
    m_layer.setPaperSize(m_paperSize);
    m_layer.setPaperBin(m_paperBin);
    m_layer.setCopies(copies);
    m_layer.setOrientation(m_orientation);
    if (m_printerList->currentIndex() >= 0) m_setup.PrinterName = m_printerList->currentText();
    m_setup.PaperSize = int16_t(m_paperSize);
    m_setup.PaperBin = int16_t(m_paperBin);
    m_setup.Copies = int16_t(copies);
    m_setup.Orientation = int16_t(m_orientation);
    QDialog::accept();
}

void FrmPDialog::reject()
{
    m_setup = m_setupAtOpening;
    m_applyPending = true;
    QDialog::reject();
}

void RunPrinterDialog(Session &session, PrinterLayer &layer, QWidget *parent)
{
    FrmPDialog dialog(session.printer, session.PrinterApplyPending, layer, parent);
    dialog.exec();
}
