// The data sheet preview: the current test's sheet at screen size, scaled to the printer's page, with
// a print and a close button. Its picture is drawn once when it opens and kept while it is open; the
// user can zoom it (then it is drawn again at that size from the values of the opening).
#pragma once

#include "analysis.h"
#include "datasheet.h"
#include "session.h"

#include <QImage>
#include <QWidget>
#include <functional>

class Dialogs;
class PageView;
class PrinterLayer;
class QPushButton;

// What the preview needs of the main window: which rate volume and recovery level boxes hold text,
// and the tick of "解析不能(&X)" after an analysis that failed.
struct MainWindowLink
{
    std::function<WindowFill()> windowFill;
    std::function<void()> tickAnalysisImpossible;
};

// The link to a main window by its controls' names: the QLineEdits "q1(1)".."q1(8)" and
// "wl2(1)".."wl2(29)" and the QCheckBox "Check1" (clicked, so its rule runs, when not yet ticked).
MainWindowLink LinkToMainWindow(QWidget *mainWindow);

class FrmView : public QWidget
{
    Q_OBJECT

public:
    // Loads the preview: A4 lock, sizing, derivation, drawing, the tick after a failed analysis. Show it
    // with showPreview().
    FrmView(Session &session, PrinterLayer &printer, Dialogs &dialogs, MainWindowLink link,
            QWidget *parent = nullptr);

    // Shows the window in the middle of the screen and, for a page other than A4 portrait, the paper
    // notice.
    void showPreview();

    float surfaceScale() const { return m_surfaceScale; }
    DataSheetOutcome lastOutcome() const { return m_outcome; }
    // The sheet as drawn when the preview opened, at the window's size.
    const QImage &picture() const { return m_picture; }
    // The zoomable page the picture is shown in (zoom 1: the picture as drawn at the opening).
    PageView &pageView() const { return *m_view; }

    // "印刷(&P)": the sheet with the graph options' pens on the printer, then the window closes.
    void printSheet();

private:
    void sizeToPage();
    void drawPreview();
    // The sheet of the opening drawn again at a zoom, without a message or a tick.
    QImage drawZoomed(double zoom, QSize size) const;
    WindowFill windowFill() const;
    // A failed analysis ticks "解析不能(&X)" in the main window.
    void tickWhenAnalysisImpossible();

    Session &m_session;
    PrinterLayer &m_printer;
    Dialogs &m_dialogs;
    MainWindowLink m_link;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
    PageView *m_view = nullptr;
    float m_surfaceScale = 1;
    DataSheetOutcome m_outcome;
    QImage m_picture;
    // What the opening drew from: the values derived then, the options and the owner line.
    TestRecord m_shownTest;
    AnalysisResult m_shownAnalysis;
    AppSettings m_shownSettings;
    QString m_shownOwnerLine;
};

// The main window's data-sheet command: opens the preview of the current test unless one is open
// already (then nothing happens and nullptr is returned).
FrmView *OpenDataSheetPreview(Session &session, PrinterLayer &printer, Dialogs &dialogs, QWidget *mainWindow);
