// SPDX-License-Identifier: GPL-3.0-or-later
// The continuous print window: five numbered series of test files and the run that prints the data
// sheet of every readable file among them.
#pragma once

#include "batch/contprintrun.h"

#include <QWidget>
#include <array>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;

// What a run prints on: the sheet of the test the entry form shows, as one print document, with the
// pens of the graph options, and the A4 lock before the run. The application prints on the printer in
// use; a test counts the sheets.
class SheetPrinter
{
public:
    virtual ~SheetPrinter() = default;
    virtual void lockA4() = 0;
    virtual void printSheet() = 0;
};

class ContPrint : public QWidget
{
    Q_OBJECT
public:
    // The run shows each file in the entry form (through its change rules) and prints on printer.
    ContPrint(Session &session, EntryForm &form, Dialogs &dialogs, SheetPrinter &printer,
              QWidget *parent = nullptr);

    // The series as the boxes hold them.
    ContSeriesList series() const;
    // The run of the "印刷" button.
    ContinuousPrintCount runPrint();
    // The "参照" button.
    void browse();

signals:
    // Before and after every run, which reads its files into the record and shows them in the entry
    // form, so the main window can hold its own test and return to it.
    void filesReading();
    void filesRead();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum Column { Folder, Stem, First, Last, ColumnCount };
    QLineEdit *box(int column, int series) const { return m_boxes[column][static_cast<size_t>(series)]; }
    bool locate(QObject *watched, int *column, int *series) const;
    void enterBox(int column, int series, Qt::FocusReason reason);

    Session &m_session;
    EntryForm &m_form;
    Dialogs &m_dialogs;
    SheetPrinter &m_printer;
    std::array<std::array<QLineEdit *, ContSeriesCount>, ColumnCount> m_boxes{};
    QLabel *m_status = nullptr;
    QPushButton *m_browse = nullptr;
    int m_browseSeries = 0; // the series whose folder box had the focus last
};

inline const QString ContPrintCloseQuestion = QStringLiteral("連続印刷を終了します");
inline const QString ContPrintCloseTitle = QStringLiteral("連続印刷の終了");
