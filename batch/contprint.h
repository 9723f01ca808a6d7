// The continuous print window: five numbered series of test files and the run that prints the data
// sheet of every readable file among them.
#pragma once

#include "contprintrun.h"

#include <QWidget>
#include <array>
#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;

class ContPrint : public QWidget
{
    Q_OBJECT
public:
    // What the window needs of the rest of the program.
    struct Hooks
    {
        // Sets a main window entry box by its name; the box's change rule runs.
        std::function<void(const QString &name, const QString &text)> setEntryBox;
        // A4 portrait on the printer in use.
        std::function<void()> lockA4;
        // Prints the sheet of the test the entry boxes show with the pens of the graph options, as
        // one print document.
        std::function<void()> printSheet;
        // Before and after every run.
        std::function<void()> beforeRun;
        std::function<void(const ContinuousPrintCount &count)> afterRun;
    };

    ContPrint(Session &session, Dialogs &dialogs, Hooks hooks, QWidget *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The series as the boxes hold them.
    ContSeriesList series() const;
    // The run of the "印刷" button.
    ContinuousPrintCount runPrint();
    // The "参照" button.
    void browse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum Column { Folder, Stem, First, Last, ColumnCount };
    QLineEdit *box(int column, int series) const { return m_boxes[column][static_cast<size_t>(series)]; }
    bool locate(QObject *watched, int *column, int *series) const;
    void enterBox(int column, int series, Qt::FocusReason reason);

    Session &m_session;
    Dialogs &m_dialogs;
    Hooks m_hooks;
    std::array<std::array<QLineEdit *, ContSeriesCount>, ColumnCount> m_boxes{};
    QLabel *m_status = nullptr;
    QPushButton *m_browse = nullptr;
    int m_browseSeries = 0; // the series whose folder box had the focus last
};

inline const QString ContPrintCloseQuestion = QStringLiteral("連続印刷を終了します");
inline const QString ContPrintCloseTitle = QStringLiteral("連続印刷の終了");

class Hytest;
class PrinterLayer;

// The main window's continuous-print command: the save prompt first (a Cancel ends the command), then
// the window, modeless, drawing on the main window's boxes and printing on the printer in use. Every
// run ends with the main window back at the test it held before the run. An open window is only brought
// to the front.
ContPrint *OpenContinuousPrint(Session &session, Dialogs &dialogs, PrinterLayer &printer, Hytest &mainWindow);
// Makes "連続印刷(&C)" of the main window (menu and toolbar) run the command above.
void ConnectContinuousPrint(Session &session, Dialogs &dialogs, PrinterLayer &printer, Hytest &mainWindow);
