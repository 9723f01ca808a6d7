// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/details/frmdetails.h"

#include "core/certainty.h"
#include "core/entryform.h"
#include "core/numbers.h"
#include "ui/common/windowkeys.h"
#include "ui/details/recoveryplot.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString Caption = QStringLiteral("解析の詳細");
const QString Mark = QStringLiteral("●");
const QString NoValue = QStringLiteral("－");

// The main window numbers its recovery rows from 1 for reading 0.
int rowLabel(int reading)
{
    return reading + 1;
}

QString kText(double k)
{
    if (!std::isfinite(k) || !(k > 0)) return NoValue;
    QString mantissa, exponent;
    ConductivityTexts(static_cast<float>(k), &mantissa, &exponent);
    return mantissa + QStringLiteral("×10") + exponent;
}

QString r2Text(double r2)
{
    return std::isfinite(r2) ? QString::number(r2, 'f', 4) : NoValue;
}

QString valueOr(double v, Mask mask)
{
    const QString t = FormatMask(v, mask);
    return t.isEmpty() ? NoValue : t;
}

// samples: the longest text each column takes.
QTableWidget *makeTable(const QString &name, const QStringList &headings, const QStringList &samples)
{
    auto *t = new QTableWidget(0, static_cast<int>(headings.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns as wide as their headings and the longest values they take (in bold, as a marked row
    // shows them), set once: sizing them to their contents at every edit would measure every cell again.
    QFont bold = t->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (int c = 0; c < static_cast<int>(headings.size()); ++c)
        t->setColumnWidth(
            c, std::max(fm.horizontalAdvance(headings[c]), fm.horizontalAdvance(samples.value(c))) + 16);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// One row of texts; a marked row stands out in bold on a tinted ground. The row's items are kept from
// one analysis to the next and only what changed is set.
void setRow(QTableWidget *table, int row, const QStringList &texts, bool marked)
{
    static const QBrush markedGround(QColor(255, 236, 200));
    for (int c = 0; c < texts.size(); ++c) {
        QTableWidgetItem *item = table->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, c, item);
        }
        if (item->text() != texts[c]) item->setText(texts[c]);
        if (item->font().bold() != marked) {
            QFont f = item->font();
            f.setBold(marked);
            item->setFont(f);
            item->setBackground(marked ? markedGround : QBrush());
        }
    }
}

} // namespace

QRect DetailsPlacement(const QRect &mainFrame, const QRect &available, const QSize &preferred,
                       int narrowWidth)
{
    const auto place = [&](int left, int width) {
        const int height = std::min(width >= preferred.width() ? preferred.height() : available.height(),
                                    available.height());
        const int top =
            std::clamp(mainFrame.top(), available.top(), available.top() + available.height() - height);
        return QRect(left, top, width, height);
    };
    const int rightRoom = available.x() + available.width() - (mainFrame.x() + mainFrame.width());
    const int leftRoom = mainFrame.x() - available.x();
    for (const int width : {preferred.width(), narrowWidth}) {
        if (rightRoom >= width)
            return place(mainFrame.x() + mainFrame.width(), std::min(rightRoom, preferred.width()));
        if (leftRoom >= width) {
            const int w = std::min(leftRoom, preferred.width());
            return place(mainFrame.x() - w, w);
        }
    }
    return place(available.x(), std::min(narrowWidth, available.width()));
}

FrmDetails::FrmDetails(const EntryForm &form, const AppSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_form(form), m_test(form.record()), m_settings(settings)
{
    setObjectName(QStringLiteral("FrmDetails"));
    CloseOnEscape(*this);
    setWindowTitle(Caption);
    buildWindow();
    refresh();
    placeBesideParent();
}

void FrmDetails::placeBesideParent()
{
    const QWidget *main = parentWidget();
    const QScreen *screen = main ? main->screen() : nullptr;
    if (!screen) return;
    // The frame the window manager gives this window: the main window's own.
    const QRect mainFrame = main->frameGeometry(), mainClient = main->geometry();
    const QMargins frame(mainClient.left() - mainFrame.left(), mainClient.top() - mainFrame.top(),
                         mainFrame.right() - mainClient.right(), mainFrame.bottom() - mainClient.bottom());
    const QRect place = DetailsPlacement(mainFrame, screen->availableGeometry(), PreferredSize.grownBy(frame),
                                         NarrowWidth + frame.left() + frame.right());
    setGeometry(place.marginsRemoved(frame));
}

void FrmDetails::buildWindow()
{
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("LblSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    m_certainty = new QLabel;
    m_certainty->setObjectName(QStringLiteral("LblCertainty"));
    m_certainty->setWordWrap(true);
    m_certainty->setTextFormat(Qt::PlainText);

    m_plot = new RecoveryPlot;
    m_plot->setObjectName(QStringLiteral("PltRecovery"));
    connect(m_plot, &RecoveryPlot::hovered, this, &FrmDetails::showPoint);

    m_pointLine = new QLabel(QStringLiteral(" "));
    m_pointLine->setObjectName(QStringLiteral("LblPoint"));

    m_windows = makeTable(QStringLiteral("TblWindows"),
                          {QStringLiteral("採用"), QStringLiteral("区間"), QStringLiteral("行"),
                           QStringLiteral("ΔS' (cm)"), QStringLiteral("切片 (cm)"), QStringLiteral("r²")},
                          {Mark, QStringLiteral("88"), QStringLiteral("88～88"), QStringLiteral("-888.88"),
                           QStringLiteral("-888.88"), QStringLiteral("0.8888")});
    m_readings = makeTable(
        QStringLiteral("TblReadings"),
        {QStringLiteral("行"), QString(), QString(), QStringLiteral("s' (m)"), QStringLiteral("解析")},
        {QStringLiteral("88"), QStringLiteral("888.88"), QStringLiteral("8888.888"), QStringLiteral("8.888"),
         QStringLiteral("使用しない")});
    m_sensitivity =
        makeTable(QStringLiteral("TblSensitivity"),
                  {QStringLiteral("現在"), QStringLiteral("近似点数"), QStringLiteral("k (cm/sec)")},
                  {Mark, QStringLiteral("88"), QStringLiteral("8.88×10-8")});
    m_sensitivity->setMinimumHeight(120);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("TabTables"));
    tabs->addTab(m_windows, QStringLiteral("近似区間(&W)"));
    tabs->addTab(m_readings, QStringLiteral("回復水位の読み(&R)"));

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(tabs, 3);
    rightLayout->addWidget(new QLabel(QStringLiteral("近似点数による透水係数の変化")));
    rightLayout->addWidget(m_sensitivity, 2);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_plot, 1);
    leftLayout->addWidget(m_pointLine);

    m_split = new QSplitter;
    m_split->setObjectName(QStringLiteral("SplDetails"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(left);
    m_split->addWidget(right);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);

    auto *close = new QPushButton(QStringLiteral("閉じる(&Q)"));
    close->setObjectName(QStringLiteral("CmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_certainty);
    layout->addWidget(m_split, 1);
    layout->addLayout(buttons);
    resize(PreferredSize);
    arrange();
}

bool FrmDetails::sideBySide() const
{
    return m_split->orientation() == Qt::Horizontal;
}

// The plot beside the tables in a wide window, above them in a narrow one.
void FrmDetails::arrange()
{
    const Qt::Orientation wanted = width() >= SideBySideWidth ? Qt::Horizontal : Qt::Vertical;
    if (m_split->orientation() == wanted) return;
    m_split->setOrientation(wanted);
    if (wanted == Qt::Horizontal)
        m_split->setSizes({width() * 3 / 5, width() * 2 / 5});
    else
        m_split->setSizes({height() / 2, height() / 2});
}

void FrmDetails::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void FrmDetails::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_refreshPending) refresh(); // not when a refresh came first
        },
        Qt::QueuedConnection);
}

void FrmDetails::refresh()
{
    m_refreshPending = false;
    TestRecord copy = m_test;
    AnalysisResult derived;
    DeriveFromWindow(copy, derived, m_form.fill());
    m_details = AnalyseInDetail(copy, derived);
    showSummary();
    showCertainty();
    m_plot->setAnalysis(m_details, m_settings.keepsDeltaSInGraph());
    // The point under the pointer tells its new values.
    const int hovered = m_plot->hoveredReading();
    m_pointLine->setText(hovered >= 0 ? pointText(hovered) : QStringLiteral(" "));
    showWindows();
    showSensitivity();
    showReadings();
}

void FrmDetails::showSummary()
{
    const AnalysisDetails &d = m_details;
    if (!d.fitted) {
        m_summary->setText(QStringLiteral("解析できません: ") + FitFailureText(d.fit.failure));
        m_summary->setStyleSheet(QStringLiteral("color: #b00000;"));
        return;
    }
    const FitWindow &w = d.fit.windows[static_cast<size_t>(d.fit.chosen)];
    m_summary->setStyleSheet(QString());
    m_summary->setText(
        QStringLiteral(
            "k = %1 cm/sec　　ΔS' = %2 cm　　r² = %3　　近似点数 %4　　採用した区間 %5 (行 %6～%7)")
            .arg(kText(d.result.Conductivity), FormatMask(d.result.DeltaS, Mask::D2), r2Text(w.r2),
                 FormatMask(d.record.FitPoints, Mask::Whole))
            .arg(d.fit.chosen + 1)
            .arg(rowLabel(w.firstReading))
            .arg(rowLabel(w.lastReading)));
}

void FrmDetails::showCertainty()
{
    const AnalysisDetails &d = m_details;
    m_certainty->setStyleSheet(QString());
    if (!d.fitted) {
        m_certainty->clear();
        return;
    }
    const ConductivityInterval c = ConductivityBounds(d.record, d.result);
    if (!c.known) {
        m_certainty->setText(
            QStringLiteral("採用した区間の読みが 2 点のため、ばらつきから信頼区間を求められません。"));
        return;
    }
    const QString upper = c.hasUpperBound() ? QStringLiteral("～ %1 cm/sec").arg(kText(c.kHigh))
                                            : QStringLiteral("cm/sec 以上 (上限なし)");
    // k's bounds on the first line, those of ΔS' and how they were found on the second, so that a
    // narrow window breaks the text between its parts and not inside one.
    QString text = QStringLiteral("95%信頼区間　k = %1 %2\n"
                                  "ΔS' = %3 ～ %4 cm (標準誤差 %5 cm, 読み %6 点, t = %7)")
                       .arg(kText(c.kLow), upper, FormatMask(c.deltaSLow, Mask::D2),
                            FormatMask(c.deltaSHigh, Mask::D2), FormatMask(c.deltaSStdError, Mask::D2))
                       .arg(c.degreesOfFreedom + 2)
                       .arg(FormatMask(c.t, Mask::D3));
    const QString warning = WideIntervalText(c, d.result.Conductivity);
    if (!warning.isEmpty()) {
        text += QStringLiteral("\n注意: ") + warning;
        m_certainty->setStyleSheet(QStringLiteral("color: #a04000;"));
    }
    m_certainty->setText(text);
}

void FrmDetails::showWindows()
{
    const FitDetails &fit = m_details.fit;
    m_windows->setRowCount(static_cast<int>(fit.windows.size()));
    for (size_t i = 0; i < fit.windows.size(); ++i) {
        const FitWindow &w = fit.windows[i];
        const bool chosen = static_cast<int>(i) == fit.chosen;
        setRow(m_windows, static_cast<int>(i),
               {chosen ? Mark : QString(), QString::number(i + 1),
                QStringLiteral("%1～%2").arg(rowLabel(w.firstReading)).arg(rowLabel(w.lastReading)),
                valueOr(w.deltaS, Mask::D2), valueOr(w.intercept, Mask::D2), r2Text(w.r2)},
               chosen);
    }
    scrollToChosen();
}

void FrmDetails::scrollToChosen()
{
    if (m_details.fit.chosen >= 0) m_windows->scrollToItem(m_windows->item(m_details.fit.chosen, 0));
}

void FrmDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A table scrolls only once it has its size.
    QMetaObject::invokeMethod(this, &FrmDetails::scrollToChosen, Qt::QueuedConnection);
}

void FrmDetails::showSensitivity()
{
    const AnalysisDetails &d = m_details;
    // The test's own count as the fit takes it: 0 and 1 become 4, a fraction its whole part.
    const float own = m_test.FitPoints <= 1 ? 4.0f : m_test.FitPoints;
    const int current = m_test.analysisImpossible() ? -1 : static_cast<int>(std::floor(own));
    m_sensitivity->setRowCount(static_cast<int>(d.byFitPoints.size()));
    for (size_t i = 0; i < d.byFitPoints.size(); ++i) {
        const FitPointsConductivity &c = d.byFitPoints[i];
        const bool mine = c.fitPoints == current;
        setRow(m_sensitivity, static_cast<int>(i),
               {mine ? Mark : QString(), QString::number(c.fitPoints), kText(c.conductivity)}, mine);
    }
}

void FrmDetails::showReadings()
{
    const TestRecord &r = m_details.record;
    const AnalysisResult &a = m_details.result;
    m_readings->setHorizontalHeaderLabels({QStringLiteral("行"), SinceStopLabel(r.Method),
                                           AbscissaTitle(r.Method), QStringLiteral("s' (m)"),
                                           QStringLiteral("解析")});
    m_readings->setRowCount(std::max(r.RecRowCount, 0));
    for (int i = 1; i <= r.RecRowCount; ++i) {
        const auto slot = static_cast<size_t>(i);
        const bool ignored = r.isIgnored(slot);
        const bool inWindow = inChosenWindow(i);
        setRow(m_readings, i - 1,
               {QString::number(rowLabel(i)), valueOr(r.RecTime[slot], Mask::D2),
                valueOr(a.RecAbscissa[slot], Mask::D3), valueOr(a.RecResidual[slot], Mask::D3),
                ignored    ? QStringLiteral("使用しない")
                : inWindow ? QStringLiteral("採用区間")
                           : QStringLiteral("使用")},
               inWindow);
    }
}

bool FrmDetails::inChosenWindow(int reading) const
{
    const FitDetails &fit = m_details.fit;
    if (fit.chosen < 0 || m_details.record.isIgnored(static_cast<size_t>(reading))) return false;
    const FitWindow &w = fit.windows[static_cast<size_t>(fit.chosen)];
    return reading >= w.firstReading && reading <= w.lastReading;
}

QString FrmDetails::pointText(int reading) const
{
    const TestRecord &r = m_details.record;
    const AnalysisResult &a = m_details.result;
    if (reading < 1 || reading > r.RecRowCount) return {};
    const auto slot = static_cast<size_t>(reading);
    QString text = QStringLiteral("行 %1　%2 = %3 分")
                       .arg(rowLabel(reading))
                       .arg(r.usesSimplifiedJacob() ? "t" : "t'")
                       .arg(valueOr(r.RecTime[slot], Mask::D2));
    if (!r.usesSimplifiedJacob())
        text += QStringLiteral("　t/t' = ") + valueOr(a.RecAbscissa[slot], Mask::D3);
    text += QStringLiteral("　s' = ") + valueOr(a.RecResidual[slot], Mask::D3) + QStringLiteral(" m");
    if (r.isIgnored(slot))
        text += QStringLiteral("　（解析に使用しない）");
    else if (inChosenWindow(reading))
        text += QStringLiteral("　（採用した区間）");
    return text;
}

void FrmDetails::showPoint(int reading, const QPoint &globalPosition)
{
    if (reading < 0) {
        QToolTip::hideText();
        m_pointLine->setText(QStringLiteral(" "));
        return;
    }
    const QString text = pointText(reading);
    m_pointLine->setText(text);
    QToolTip::showText(globalPosition, text, m_plot);
}
