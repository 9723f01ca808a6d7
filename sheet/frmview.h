// SPDX-License-Identifier: GPL-3.0-or-later
// The data sheet preview: the current test's sheet at screen size, scaled to the printer's page, with
// a print and a close button. Its picture is drawn once when it opens and kept while it is open; the
// user can zoom it (then it is drawn again at that size from the values of the opening).
#pragma once

#include "core/analysis.h"
#include "core/session.h"
#include "sheet/datasheet.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class Dialogs;
class EntryForm;
class PageView;
class PrinterLayer;
class QPushButton;

class FrmView : public QWidget
{
    Q_OBJECT

public:
    // Loads the preview of the test the entry form shows: A4 lock, sizing, derivation with the form's
    // filled rows, drawing, and "解析不能(&X)" marked in the form after a failed analysis. Show it with
    // showPreview().
    FrmView(Session &session, EntryForm &form, PrinterLayer &printer, Dialogs &dialogs,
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
    // The sheet of the records with the options and the owner line of the opening, drawn with the
    // preview's pens into a picture of the logical size at the window's resolution.
    DataSheetOutcome drawSheet(QSize size, TestRecord &test, AnalysisResult &analysis, float scale,
                               QImage &picture) const;
    WindowFill windowFill() const;
    // A failed analysis marks the form's "解析不能(&X)".
    void tickWhenAnalysisImpossible();

    Session &m_session;
    PrinterLayer &m_printer;
    Dialogs &m_dialogs;
    EntryForm &m_form;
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

// The main window's data-sheet command: opens the preview of the test the form shows, held in preview,
// a window of its own over mainWindow, unless one is open already (then nothing happens and nullptr is
// returned).
FrmView *OpenDataSheetPreview(QPointer<FrmView> &preview, Session &session, EntryForm &form,
                              PrinterLayer &printer, Dialogs &dialogs, QWidget *mainWindow);
