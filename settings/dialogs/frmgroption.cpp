// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialogs/frmgroption.h"

#include "core/controlname.h"
#include "core/numbers.h"
#include "settings/dialogs/dialogbuttons.h"
#include "settings/dialogs/entrykeys.h"
#include "ui/common/numberbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

const QStringList &GraphColorNames()
{
    static const QStringList names{
        QStringLiteral("0 黒"),        QStringLiteral("1 青"),
        QStringLiteral("2 緑"),        QStringLiteral("3 シアン"),
        QStringLiteral("4 赤"),        QStringLiteral("5 マゼンタ"),
        QStringLiteral("6 黄"),        QStringLiteral("7 白"),
        QStringLiteral("8 灰色"),      QStringLiteral("9 明るい青"),
        QStringLiteral("10 明るい緑"), QStringLiteral("11 明るいシアン"),
        QStringLiteral("12 明るい赤"), QStringLiteral("13 明るいマゼンタ"),
        QStringLiteral("14 明るい黄"), QStringLiteral("15 明るい白"),
    };
    return names;
}

int16_t WidthOfText(const QString &text)
{
    // The same rounding as the box's "0" mask, so the stored width is the one the box shows.
    const double rounded = NumberOfText(FormatMask(NumberOfBox(text), Mask::Whole));
    if (!std::isfinite(rounded)) return 0;
    const double held = std::clamp(rounded, double(std::numeric_limits<int16_t>::min()),
                                   double(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(held);
}

int16_t ColorNumberOfName(const QString &name)
{
    return static_cast<int16_t>(name.section(QLatin1Char(' '), 0, 0).toInt());
}

namespace {

QString widthCaption(int i)
{
    static const QString captions[5] = {{},
                                        QStringLiteral("枠線の最細線の太さ(&B)"),
                                        QStringLiteral("枠線の中細線の太さ(&T)"),
                                        QStringLiteral("枠線の太線（外枠）の太さ(&F)"),
                                        QStringLiteral("Δs'を示す縦横線の太さ(&V)")};
    return captions[i];
}

QLabel *pixelLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("ピクセル"), parent);
    return label;
}

} // namespace

FrmGrOption::FrmGrOption(AppSettings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FrmGrOption"));
    setWindowTitle(QStringLiteral("グラフオプション"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *keys = new EntryKeys(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    buildEntryBoxes(*keys);
    m_tabs->addTab(buildSheetPage(), QStringLiteral("データシート(&S)"));
    m_tabs->addTab(buildGraphPage(), QStringLiteral("グラフ線(&G)"));
    QLayout *buttons =
        OkCancelButtons(*this, QStringLiteral("ＯＫ(&O)"), QStringLiteral("キャンセル(&C)"), Qt::Horizontal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    setEnterOrder(*keys);

    // Working copies of the settings, shown.
    m_working = m_settings;
    showWorkingCopies();
    connectWorkingCopies();

    m_widthBox[1]->setFocus();
    setFixedSize(sizeHint());
}

// The four width boxes and the three colour lists, placed on the tabs afterwards.
void FrmGrOption::buildEntryBoxes(EntryKeys &keys)
{
    for (int i = 1; i <= 4; ++i) {
        auto *box = new QLineEdit;
        box->setObjectName(ControlName("TxbLineWidth", i));
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(60);
        keys.selectOnEntry(box);
        m_widthBox[i] = box;
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString &text) { m_working.LineWidth[i] = WidthOfText(text); });
        // Leaving the box shows its number rounded; a text that is no number stays as typed.
        connect(box, &QLineEdit::editingFinished, this, [box] { LeaveNumberBox(box, Mask::Whole); });
    }
    for (int i = 1; i <= 3; ++i) {
        auto *list = new QComboBox;
        list->setObjectName(ControlName("CmbLineColor", i));
        list->setEditable(false);
        list->addItems(GraphColorNames());
        m_colorList[i] = list;
    }
}

// The data sheet tab: the A4 lock and the three frame pens.
QWidget *FrmGrOption::buildSheetPage()
{
    auto *sheetPage = new QWidget;
    auto *sheetGrid = new QGridLayout(sheetPage);
    m_a4LockBox = new QCheckBox(QStringLiteral("用紙をＡ４縦に固定する(&L)"), sheetPage);
    m_a4LockBox->setObjectName(QStringLiteral("ChkA4Lock"));
    sheetGrid->addWidget(m_a4LockBox, 0, 0, 1, 3);
    for (int i = 1; i <= 3; ++i) {
        auto *caption = new QLabel(widthCaption(i), sheetPage);
        caption->setBuddy(m_widthBox[i]);
        sheetGrid->addWidget(caption, i, 0);
        sheetGrid->addWidget(m_widthBox[i], i, 1);
        sheetGrid->addWidget(pixelLabel(sheetPage), i, 2);
    }
    sheetGrid->setColumnStretch(3, 1);
    sheetGrid->setRowStretch(4, 1);
    return sheetPage;
}

// The graph tab: the three colours and the ds' marker pen.
QWidget *FrmGrOption::buildGraphPage()
{
    auto *graphPage = new QWidget;
    auto *graphGrid = new QGridLayout(graphPage);
    const QString colorCaptions[4] = {{},
                                      QStringLiteral("目盛線の色(&D)"),
                                      QStringLiteral("数値点[○]の色(&N)"),
                                      QStringLiteral("回帰直線の色(&R)")};
    for (int i = 1; i <= 3; ++i) {
        auto *caption = new QLabel(colorCaptions[i], graphPage);
        caption->setBuddy(m_colorList[i]);
        graphGrid->addWidget(caption, i - 1, 0);
        graphGrid->addWidget(m_colorList[i], i - 1, 1, 1, 2);
    }
    auto *markerCaption = new QLabel(widthCaption(4), graphPage);
    markerCaption->setBuddy(m_widthBox[4]);
    graphGrid->addWidget(markerCaption, 3, 0);
    graphGrid->addWidget(m_widthBox[4], 3, 1);
    graphGrid->addWidget(pixelLabel(graphPage), 3, 2);
    graphGrid->setColumnStretch(3, 1);
    graphGrid->setRowStretch(4, 1);
    return graphPage;
}

void FrmGrOption::setEnterOrder(EntryKeys &keys)
{
    keys.enterMoves(m_widthBox[1], m_widthBox[2]);
    keys.enterMoves(m_widthBox[2], m_widthBox[3]);
    keys.enterMoves(m_widthBox[3], m_widthBox[1]);
    keys.enterMoves(m_widthBox[4], m_colorList[1]);
    keys.enterMoves(m_colorList[1], m_colorList[2]);
    keys.enterMoves(m_colorList[2], m_colorList[3]);
    keys.enterMoves(m_colorList[3], m_widthBox[4]);
}

// The lists and the A4 lock write into the working copies; the width boxes do so as they are built.
void FrmGrOption::connectWorkingCopies()
{
    for (int i = 1; i <= 3; ++i)
        connect(m_colorList[i], &QComboBox::currentTextChanged, this,
                [this, i](const QString &name) { m_working.GraphColor[i] = ColorNumberOfName(name); });
    connect(m_a4LockBox, &QCheckBox::toggled, this, [this](bool on) { m_working.setLocksA4Portrait(on); });
}

void FrmGrOption::showWorkingCopies()
{
    m_a4LockBox->setChecked(m_working.locksA4Portrait());
    const std::array<int16_t, 5> widths = m_working.LineWidth;
    for (int i = 1; i <= 4; ++i)
        m_widthBox[i]->setText(FormatMask(double(widths[i]), Mask::Whole));
    for (int i = 1; i <= 3; ++i) {
        const int number = m_working.GraphColor[i];
        m_colorList[i]->setCurrentIndex(number >= 0 && number < 16 ? number : -1);
    }
}

void FrmGrOption::accept()
{
    m_settings.A4Locked = m_working.A4Locked;
    for (int i = 1; i <= 4; ++i)
        m_settings.LineWidth[i] = m_working.LineWidth[i];
    for (int i = 1; i <= 3; ++i)
        m_settings.GraphColor[i] = m_working.GraphColor[i];
    QDialog::accept();
}

bool RunGraphOptions(AppSettings &settings, QWidget *parent)
{
    FrmGrOption dialog(settings, parent);
    return dialog.exec() == QDialog::Accepted;
}
