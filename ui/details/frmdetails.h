// SPDX-License-Identifier: GPL-3.0-or-later
// The window "解析の詳細": the recovery analysis of the test in the main window shown in full — a
// semi-log plot of s' against t/t' (or t') with every reading, the ignored ones drawn apart, the
// chosen window's readings and its fitted line; the table of the windows the moving fit tried with the
// chosen one marked; k against the number of fit points with the test's own count marked; the readings.
// It follows the main window as the test is edited and changes nothing in the test: it analyses a
// copy. Modeless; it stands beside the main window and can be narrowed to a column that still
// shows everything, the tables then below the plot.
#pragma once

#include "core/analysisdetails.h"
#include "core/appsettings.h"

#include <QWidget>

class EntryForm;
class QLabel;
class QSplitter;
class QTableWidget;
class RecoveryPlot;

// Where the window opens, as a frame on the screen's available area: beside the main window's frame on
// the side with room for its preferred width, else for its narrow width; where neither side has room,
// narrow at the left edge of the screen, over the main window's rate table and notes, so that the
// recovery readings and the fit points stay in sight. As tall as preferred, or as the screen when narrow.
QRect DetailsPlacement(const QRect &mainFrame, const QRect &available, const QSize &preferred,
                       int narrowWidth);

class FrmDetails : public QWidget
{
    Q_OBJECT
public:
    // The window's size where the screen has room, and its width beside a main window that leaves less.
    static constexpr QSize PreferredSize{1160, 640};
    static constexpr int NarrowWidth = 480;
    // Narrower than this the plot stands above the tables instead of beside them.
    static constexpr int SideBySideWidth = 900;

    // The test is the one the entry form shows, with the rows its boxes fill. The graph's options (the
    // Δs' marker kept inside) are read at every analysis.
    FrmDetails(const EntryForm &form, const AppSettings &settings, QWidget *parent = nullptr);

    // Analyses a copy of the test as the main window holds it now and shows it.
    void refresh();
    // The test changed: the window follows once the event that changed it is handled, so that a burst
    // of changes (a test file filling every box) costs one analysis.
    void scheduleRefresh();

    const AnalysisDetails &details() const { return m_details; }
    // What hovering the point of reading i shows: its row in the main window and its values.
    QString pointText(int reading) const;
    RecoveryPlot *plot() const { return m_plot; }
    // Whether the tables stand beside the plot (a wide window) or below it.
    bool sideBySide() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    // Beside the main window (the parent) as DetailsPlacement places it.
    void placeBesideParent();
    void arrange();
    void scrollToChosen();
    void showSummary();
    void showCertainty();
    void showWindows();
    void showSensitivity();
    void showReadings();
    void showPoint(int reading, const QPoint &globalPosition);
    bool inChosenWindow(int reading) const;

    const EntryForm &m_form;
    const TestRecord &m_test;
    const AppSettings &m_settings;
    AnalysisDetails m_details;
    bool m_refreshPending = false;

    QLabel *m_summary = nullptr;
    QLabel *m_certainty = nullptr; // the 95 % intervals of Δs' and k, and a warning when k is ill fixed
    QLabel *m_pointLine = nullptr;
    RecoveryPlot *m_plot = nullptr;
    QSplitter *m_split = nullptr;
    QTableWidget *m_windows = nullptr;
    QTableWidget *m_sensitivity = nullptr;
    QTableWidget *m_readings = nullptr;
};
