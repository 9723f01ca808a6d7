// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmdetails.h"

#include "numbers.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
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

QScatterSeries *makeScatter(const QString &name, QScatterSeries::MarkerShape shape, qreal size,
                            const QColor &fill, const QColor &border)
{
    auto *s = new QScatterSeries;
    s->setName(name);
    s->setMarkerShape(shape);
    s->setMarkerSize(size);
    s->setColor(fill);
    s->setBorderColor(border);
    return s;
}

} // namespace

FrmDetails::FrmDetails(const TestRecord &test, FillSource fill, QWidget *parent)
    : QWidget(parent, Qt::Window), m_test(test), m_fill(std::move(fill))
{
    setObjectName(QStringLiteral("FrmDetails"));
    setWindowTitle(Caption);
    buildWindow();
    refresh();
}

void FrmDetails::buildWindow()
{
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("LblSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);

    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("ChtRecovery"));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_used = makeScatter(QStringLiteral("解析に使用する読み"), QScatterSeries::MarkerShapeCircle, 9,
                         QColor(40, 90, 200), QColor(40, 90, 200));
    m_ignored = makeScatter(QStringLiteral("解析に使用しない読み"), QScatterSeries::MarkerShapeRectangle, 9,
                            Qt::transparent, QColor(130, 130, 130));
    m_chosen = makeScatter(QStringLiteral("採用した区間の読み"), QScatterSeries::MarkerShapeCircle, 13,
                           QColor(240, 140, 20), QColor(150, 60, 0));
    m_line = new QLineSeries;
    m_line->setName(QStringLiteral("近似直線"));
    m_line->setPen(QPen(QColor(220, 40, 30), 2));
    m_axisX = new QLogValueAxis;
    m_axisX->setLabelFormat(QStringLiteral("%g"));
    m_axisX->setMinorTickCount(8);
    m_axisY = new QValueAxis;
    m_axisY->setTitleText(QStringLiteral("s' (m)"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    for (QXYSeries *s : std::initializer_list<QXYSeries *>{m_line, m_used, m_ignored, m_chosen}) {
        m_chart->addSeries(s);
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
    }
    for (QScatterSeries *s : {m_used, m_ignored, m_chosen})
        connect(s, &QScatterSeries::hovered, this,
                [this, s](const QPointF &point, bool state) { hovered(s, point, state); });
    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("ChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(520, 380);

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
    m_sensitivity->setMinimumHeight(150);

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
    leftLayout->addWidget(m_view, 1);
    leftLayout->addWidget(m_pointLine);

    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({640, 480});

    auto *close = new QPushButton(QStringLiteral("閉じる(&Q)"));
    close->setObjectName(QStringLiteral("CmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1160, 640);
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
    DeriveFromWindow(copy, derived, m_fill ? m_fill() : WindowFill{});
    m_details = AnalyseInDetail(copy, derived);
    showSummary();
    showPlot();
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

void FrmDetails::showPlot()
{
    const AnalysisDetails &d = m_details;
    const TestRecord &r = d.record;
    const AnalysisResult &a = d.result;
    m_axisX->setTitleText(AbscissaTitle(r.Method));
    const bool hasWindow = d.fit.chosen >= 0;
    const FitWindow chosen = hasWindow ? d.fit.windows[static_cast<size_t>(d.fit.chosen)] : FitWindow{};

    QList<QPointF> used, ignored, inWindow;
    m_usedReadings.clear();
    m_ignoredReadings.clear();
    m_chosenReadings.clear();
    double xMin = INFINITY, xMax = 0, yMax = 0;
    for (int i = 1; i <= r.RecRowCount; ++i) {
        const auto slot = static_cast<size_t>(i);
        const double x = a.RecAbscissa[slot], y = a.RecResidual[slot];
        if (!(x > 0) || !std::isfinite(x) || !std::isfinite(y)) continue; // no place on a log axis
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
        const QPointF p(x, y);
        if (r.isIgnored(slot)) {
            ignored << p;
            m_ignoredReadings << i;
        } else if (hasWindow && i >= chosen.firstReading && i <= chosen.lastReading) {
            inWindow << p;
            m_chosenReadings << i;
        } else {
            used << p;
            m_usedReadings << i;
        }
    }
    m_used->replace(used);
    m_ignored->replace(ignored);
    m_chosen->replace(inWindow);

    // The line over the readings' span; the plot keeps to s' >= 0 and the readings' height and cuts
    // the line where it leaves them.
    QList<QPointF> line;
    if (hasWindow && xMax > 0)
        for (double x : {xMin, xMax})
            line << QPointF(x, (chosen.intercept + chosen.deltaS * std::log10(x)) / 100.0);
    m_line->replace(line);
    const double yMin = 0;

    if (xMax > 0) {
        const double lo = std::pow(10.0, std::floor(std::log10(xMin)));
        double hi = std::pow(10.0, std::ceil(std::log10(xMax)));
        if (hi <= lo) hi = lo * 10;
        m_axisX->setRange(lo, hi);
    } else {
        m_axisX->setRange(1, 10);
    }
    if (yMax <= yMin) yMax = yMin + 1;
    m_axisY->setRange(yMin, yMax * 1.08);
    m_axisY->applyNiceNumbers();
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
        const bool inWindow = m_chosenReadings.contains(i);
        setRow(m_readings, i - 1,
               {QString::number(rowLabel(i)), valueOr(r.RecTime[slot], Mask::D2),
                valueOr(a.RecAbscissa[slot], Mask::D3), valueOr(a.RecResidual[slot], Mask::D3),
                ignored    ? QStringLiteral("使用しない")
                : inWindow ? QStringLiteral("採用区間")
                           : QStringLiteral("使用")},
               inWindow);
    }
}

const QList<int> &FrmDetails::plottedReadings(const QScatterSeries *series) const
{
    if (series == m_ignored) return m_ignoredReadings;
    if (series == m_chosen) return m_chosenReadings;
    return m_usedReadings;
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
    else if (m_chosenReadings.contains(reading))
        text += QStringLiteral("　（採用した区間）");
    return text;
}

void FrmDetails::hovered(const QScatterSeries *series, const QPointF &point, bool state)
{
    if (!state) {
        QToolTip::hideText();
        m_pointLine->setText(QStringLiteral(" "));
        return;
    }
    const QList<QPointF> points = series->points();
    const QList<int> &readings = plottedReadings(series);
    const auto found = std::find(points.begin(), points.end(), point);
    if (found == points.end()) return;
    const auto index = static_cast<qsizetype>(found - points.begin());
    if (index >= readings.size()) return;
    const QString text = pointText(readings[index]);
    m_pointLine->setText(text);
    QToolTip::showText(QCursor::pos(), text, m_view);
}
