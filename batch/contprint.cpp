// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/contprint.h"

#include "core/controlname.h"
#include "core/numberedseries.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/numberbox.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QLabel *label(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A series box that reports its focus changes after its own handling (which selects on Tab).
class SeriesBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void(Qt::FocusReason)> onFocusIn;
    std::function<void()> onFocusOut;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (onFocusIn) onFocusIn(event->reason());
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (onFocusOut) onFocusOut();
    }
};

// The run's view of the window: the entry form it shows each file in, the folder boxes and the status
// line of the window, and the printer.
class WindowTarget : public ContinuousPrintTarget
{
public:
    WindowTarget(EntryForm &form, SheetPrinter &printer, std::function<void(int, const QString &)> folder,
                 std::function<void(const QString &)> status)
        : m_form(form), m_printer(printer), m_folder(std::move(folder)), m_status(std::move(status))
    {
    }
    void setEntryBox(const EntryKey &key, const QString &text) override { m_form.setText(key, text); }
    void setFolderBox(int series, const QString &text) override { m_folder(series, text); }
    void showStatus(const QString &text) override { m_status(text); }
    void lockA4() override { m_printer.lockA4(); }
    void printSheet() override { m_printer.printSheet(); }

private:
    EntryForm &m_form;
    SheetPrinter &m_printer;
    std::function<void(int, const QString &)> m_folder;
    std::function<void(const QString &)> m_status;
};

} // namespace

ContPrint::ContPrint(Session &session, EntryForm &form, Dialogs &dialogs, SheetPrinter &printer,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_form(form), m_dialogs(dialogs), m_printer(printer)
{
    setObjectName(QStringLiteral("ContPrint"));
    setWindowTitle(QStringLiteral("連続印刷"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("ディレクトリパス"), QStringLiteral("Label2"), this), 0, 0);
    grid->addWidget(label(QStringLiteral("ファイル名"), QStringLiteral("Label3"), this), 0, 1);
    const char *names[ColumnCount] = {"Text1", "Text2", "Text3", "Text4"};
    const int gridColumn[ColumnCount] = {0, 1, 3, 5};
    for (int s = 0; s < ContSeriesCount; ++s) {
        for (int c = 0; c < ColumnCount; ++c) {
            auto *e = new SeriesBox(this);
            e->setObjectName(ControlName(names[c], s));
            if (c >= First) {
                e->setAlignment(Qt::AlignHCenter);
                e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
            } else {
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                   (c == Folder ? 36 : 12));
            }
            e->installEventFilter(this);
            e->onFocusIn = [this, c, s](Qt::FocusReason reason) { enterBox(c, s, reason); };
            if (c >= First) e->onFocusOut = [e] { LeaveNumberBox(e, Mask::TwoDigit); };
            m_boxes[c][static_cast<size_t>(s)] = e;
            grid->addWidget(e, s + 1, gridColumn[c]);
        }
        // Between stem and number the form had "＆", which reads as the "&" of an access key: the row
        // reads as the file names do, stem, numbers, ".HYT", as the result list shows them.
        grid->addWidget(label(QString(), ControlName("Label4", s), this), s + 1, 2);
        grid->addWidget(label(QStringLiteral("～"), ControlName("Label1", s), this), s + 1, 4);
        grid->addWidget(label(QStringLiteral(".HYT"), ControlName("Label5", s), this), s + 1, 6);
        box(First, s)->setText(QStringLiteral("00"));
        box(Last, s)->setText(QStringLiteral("99"));
    }

    m_status = label(ContStatusIdle, QStringLiteral("Label6"), this);
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(m_status, ContSeriesCount + 1, 0, 1, 7);

    auto *buttons = new QHBoxLayout;
    m_browse = new QPushButton(QStringLiteral("参照(&R)"), this);
    m_browse->setObjectName(QStringLiteral("CmdSlct"));
    auto *print = new QPushButton(QStringLiteral("印刷(&P)"), this);
    print->setObjectName(QStringLiteral("CmdCnPr"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addWidget(m_browse);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, ContSeriesCount + 2, 0, 1, 7);
    for (QPushButton *b : {m_browse, print, cancel})
        b->setAutoDefault(false);

    connect(m_browse, &QPushButton::clicked, this, &ContPrint::browse);
    connect(print, &QPushButton::clicked, this, [this] { runPrint(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    box(Folder, 0)->setFocus();
}

ContSeriesList ContPrint::series() const
{
    ContSeriesList list;
    for (int s = 0; s < ContSeriesCount; ++s)
        list[static_cast<size_t>(s)] = {box(Folder, s)->text(), box(Stem, s)->text(),
                                        HalfWidthNumberText(box(First, s)->text()),
                                        HalfWidthNumberText(box(Last, s)->text())};
    return list;
}

ContinuousPrintCount ContPrint::runPrint()
{
    ContSeriesList list = series();
    WindowTarget target(
        m_form, m_printer, [this](int s, const QString &text) { box(Folder, s)->setText(text); },
        [this](const QString &text) {
            m_status->setText(text);
            m_status->repaint(); // the run keeps the thread: paint the status line now
        });
    emit filesReading();
    const ContinuousPrintCount count = RunContinuousPrint(list, m_session.settings, m_session.test,
                                                          m_session.document, target, m_session.StartMethod);
    emit filesRead();
    return count;
}

void ContPrint::browse()
{
    // The dialog starts in the series' folder, when it names one, else in the folder used last.
    const std::optional<QString> path =
        m_dialogs.openFileName(this, QString(), box(Folder, m_browseSeries)->text(), TestFileFilters());
    QString folder, stem;
    if (!path || !SplitNumberedTestFile(*path, &folder, &stem)) return;
    box(Folder, m_browseSeries)->setText(folder);
    box(Stem, m_browseSeries)->setText(stem);
    box(First, m_browseSeries)->setFocus();
}

bool ContPrint::locate(QObject *watched, int *column, int *series) const
{
    for (int c = 0; c < ColumnCount; ++c)
        for (int s = 0; s < ContSeriesCount; ++s)
            if (box(c, s) == watched) {
                *column = c;
                *series = s;
                return true;
            }
    return false;
}

bool ContPrint::eventFilter(QObject *watched, QEvent *event)
{
    int c = 0, s = 0;
    if (event->type() == QEvent::KeyPress && locate(watched, &c, &s)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (c == Last)
                box(Folder, (s + 1) % ContSeriesCount)->setFocus(Qt::TabFocusReason);
            else
                box(c + 1, s)->setFocus(Qt::TabFocusReason);
            return true; // Enter only moves on
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContPrint::enterBox(int c, int s, Qt::FocusReason reason)
{
    // Every box selects its whole text, so that what is typed replaces it ("05" typed into "99").
    QLineEdit *e = box(c, s);
    e->selectAll();
    if (reason == Qt::MouseFocusReason) {
        // The click that gave the focus places the caret after this; select once it has.
        QTimer::singleShot(0, e, [e] {
            if (e->hasFocus()) e->selectAll();
        });
    }
    if (c == Folder) m_browseSeries = s;
    m_browse->setEnabled(c == Folder);
}

void ContPrint::closeEvent(QCloseEvent *event)
{
    const auto answer =
        m_dialogs.message(this, QMessageBox::NoIcon, ContPrintCloseTitle, ContPrintCloseQuestion,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer == QMessageBox::Ok)
        event->accept();
    else
        event->ignore();
}
