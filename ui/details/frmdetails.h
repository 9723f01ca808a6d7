// SPDX-License-Identifier: GPL-3.0-or-later
// The window "解析の詳細": the recovery analysis of the test in the main window shown in full — a
// semi-log plot of s' against t/t' (or t') with every reading, the ignored ones drawn apart, the
// chosen window's readings and its fitted line; the table of the windows the moving fit tried with the
// chosen one marked; k against the number of fit points with the test's own count marked; the readings.
// It follows the main window as the test is edited and changes nothing in the test: it analyses a
// copy. Modeless.
#pragma once

#include "analysisdetails.h"

#include <QWidget>
#include <functional>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QScatterSeries;
class QTableWidget;
class QValueAxis;

class FrmDetails : public QWidget
{
    Q_OBJECT
public:
    // Which of the main window's boxes hold text: the row counts of the test shown.
    using FillSource = std::function<WindowFill()>;

    FrmDetails(const TestRecord &test, FillSource fill, QWidget *parent = nullptr);

    // Analyses a copy of the test as the main window holds it now and shows it.
    void refresh();
    // The test changed: the window follows once the event that changed it is handled, so that a burst
    // of changes (a test file filling every box) costs one analysis.
    void scheduleRefresh();

    const AnalysisDetails &details() const { return m_details; }
    // What hovering the point of reading i shows: its row in the main window and its values.
    QString pointText(int reading) const;
    // The readings drawn on the plot by their point, in the order of the series' points.
    const QList<int> &plottedReadings(const QScatterSeries *series) const;
    QChartView *chartView() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void scrollToChosen();
    void showSummary();
    void showPlot();
    void showWindows();
    void showSensitivity();
    void showReadings();
    void hovered(const QScatterSeries *series, const QPointF &point, bool state);

    const TestRecord &m_test;
    FillSource m_fill;
    AnalysisDetails m_details;
    bool m_refreshPending = false;

    QLabel *m_summary = nullptr;
    QLabel *m_pointLine = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QLogValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QScatterSeries *m_used = nullptr;
    QScatterSeries *m_ignored = nullptr;
    QScatterSeries *m_chosen = nullptr;
    QLineSeries *m_line = nullptr;
    QList<int> m_usedReadings, m_ignoredReadings, m_chosenReadings;
    QTableWidget *m_windows = nullptr;
    QTableWidget *m_sensitivity = nullptr;
    QTableWidget *m_readings = nullptr;
};
