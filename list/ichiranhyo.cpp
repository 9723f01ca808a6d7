// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/ichiranhyo.h"

#include "core/controlname.h"
#include "core/numberedseries.h"
#include "core/session.h"
#include "core/testfile.h"
#include "core/textfile.h"
#include "list/comment.h"
#include "list/csvlist.h"
#include "list/evaluation.h"
#include "list/textlist.h"
#include "strata/stratumfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/inputmethod.h"
#include "ui/common/windowkeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString WindowTitle = QStringLiteral("試験結果一覧表");
const QString AllFiles = QStringLiteral("すべてのファイル (*.*)");
const QString TextFiles = QStringLiteral("テキストファイル (*.txt)");
const QString CsvFiles = QStringLiteral("CSVファイル (*.csv)");

QPushButton *commandButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

IchiranHyo::IchiranHyo(Session &session, StrataState &strata, ListState &list, Dialogs &dialogs,
                       QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_strata(strata), m_list(list), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("IchiranHyo"));
    setWindowTitle(WindowTitle);
    CloseOnEscape(*this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildSelectionRows());
    layout->addLayout(buildTitleRow());
    layout->addLayout(buildListOptions());
    layout->addLayout(buildCommandButtons());
    layout->addWidget(buildStatusLine());
    setRowTabOrder();
}

QLayout *IchiranHyo::buildSelectionRows()
{
    auto *rows = new QGridLayout;
    auto heading = [this, rows](const QString &text, int column) {
        auto *label = new QLabel(text, this);
        rows->addWidget(label, 0, column);
        return label;
    };
    QLabel *folderHeading = heading(QStringLiteral("フォルダ名(&D)"), 1);
    QLabel *stemHeading = heading(QStringLiteral("ファイル名(&A)"), 2);
    QLabel *stratumHeading = heading(QStringLiteral("地層区分ファイル(&B)"), 4);
    auto *marks = new QButtonGroup(this);
    for (int r = 0; r < ListRowCount; ++r) {
        const auto i = static_cast<size_t>(r);
        m_rowMarks[i] = new QRadioButton(this);
        m_rowMarks[i]->setObjectName(ControlName("Opt1", r));
        m_rowMarks[i]->setFocusPolicy(Qt::NoFocus);
        marks->addButton(m_rowMarks[i], r);
        auto box = [this](const char *name, int row) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(ControlName(name, row));
            edit->installEventFilter(this);
            return edit;
        };
        m_folderBoxes[i] = box("Text1", r);
        m_stemBoxes[i] = box("Text2", r);
        m_stratumBoxes[i] = box("Text3", r);
        m_folderBoxes[i]->setMinimumWidth(260);
        m_stratumBoxes[i]->setMinimumWidth(260);
        rows->addWidget(m_rowMarks[i], r + 1, 0);
        rows->addWidget(m_folderBoxes[i], r + 1, 1);
        rows->addWidget(m_stemBoxes[i], r + 1, 2);
        rows->addWidget(new QLabel(QStringLiteral("00～99.HYT"), this), r + 1, 3);
        rows->addWidget(m_stratumBoxes[i], r + 1, 4);
    }
    folderHeading->setBuddy(m_folderBoxes[0]);
    stemHeading->setBuddy(m_stemBoxes[0]);
    stratumHeading->setBuddy(m_stratumBoxes[0]);

    m_browseButtons[0] = commandButton(this, QStringLiteral("参照(&R)"), ControlName("CmdSlct", 0));
    m_browseButtons[1] = commandButton(this, QStringLiteral("参照(&G)"), ControlName("CmdSlct", 1));
    QPushButton *clear = commandButton(this, QStringLiteral("全クリア(&C)"), QStringLiteral("CmdClr"));
    // Each browse button stands under the boxes it fills.
    rows->addWidget(m_browseButtons[0], ListRowCount + 1, 1, Qt::AlignLeft);
    rows->addWidget(m_browseButtons[1], ListRowCount + 1, 4, Qt::AlignLeft);
    rows->addWidget(clear, ListRowCount + 1, 4, Qt::AlignRight);
    connect(m_browseButtons[0], &QPushButton::clicked, this, &IchiranHyo::browseTestFile);
    connect(m_browseButtons[1], &QPushButton::clicked, this, &IchiranHyo::browseStratumFile);
    connect(clear, &QPushButton::clicked, this, &IchiranHyo::clearRows);
    return rows;
}

QLayout *IchiranHyo::buildTitleRow()
{
    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(QStringLiteral("表題(&H)"), this);
    m_titleBox = new QLineEdit(this);
    m_titleBox->setObjectName(QStringLiteral("TxtHyodai"));
    m_titleBox->installEventFilter(this);
    titleLabel->setBuddy(m_titleBox);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_titleBox, 1);
    connect(m_titleBox, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_list.ListTitle = text; });
    return titleRow;
}

QLayout *IchiranHyo::buildListOptions()
{
    m_perMetreMark = new QCheckBox(QStringLiteral("区間１ｍ当たり換算揚水量で表示(&K)"), this);
    m_perMetreMark->setObjectName(QStringLiteral("ChkKansan"));
    auto *exponentFrame = new QGroupBox(QStringLiteral("透水係数の指数表記（テキストファイル）"), this);
    auto *exponentLayout = new QHBoxLayout(exponentFrame);
    m_exponentButtons[0] = new QRadioButton(QStringLiteral("1.00×10-5(&N)"), exponentFrame);
    m_exponentButtons[1] = new QRadioButton(QStringLiteral("1.00E-5(&E)"), exponentFrame);
    for (int i = 0; i < 2; ++i) {
        m_exponentButtons[static_cast<size_t>(i)]->setObjectName(ControlName("OptKExp", i));
        exponentLayout->addWidget(m_exponentButtons[static_cast<size_t>(i)]);
    }
    m_clayGroundMark = new QCheckBox(QStringLiteral("粘性土地盤(&J)"), this);
    m_clayGroundMark->setObjectName(QStringLiteral("ChkNenseido"));
    auto *options = new QHBoxLayout;
    options->addWidget(m_perMetreMark);
    options->addWidget(exponentFrame);
    options->addWidget(m_clayGroundMark);
    options->addStretch();

    connect(m_perMetreMark, &QCheckBox::toggled, this,
            [this](bool on) { m_session.PerMetreRate = on ? 1 : 0; });
    connect(m_clayGroundMark, &QCheckBox::toggled, this, [this](bool on) { m_list.ClayGround = on ? 1 : 0; });
    for (int i = 0; i < 2; ++i)
        connect(m_exponentButtons[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) m_session.settings.KExponentStyle = static_cast<int16_t>(i);
        });
    return options;
}

QLayout *IchiranHyo::buildCommandButtons()
{
    QPushButton *printList = commandButton(this, QStringLiteral("一覧表印刷(&P)"), ControlName("CmdCnPr", 0));
    QPushButton *textList =
        commandButton(this, QStringLiteral("テキストファイル出力(&T)"), ControlName("CmdCnPr", 1));
    QPushButton *csvList =
        commandButton(this, QStringLiteral("CSVファイル出力(&V)"), QStringLiteral("CmdCsv"));
    QPushButton *comment =
        commandButton(this, QStringLiteral("コメント文作成(&M)"), QStringLiteral("CmdComTxt"));
    QPushButton *profile = commandButton(this, QStringLiteral("深度分布(&Z)"), QStringLiteral("CmdProfile"));
    QPushButton *strataEditor =
        commandButton(this, QStringLiteral("地層区分(&F)"), QStringLiteral("CmdChisou"));
    QPushButton *printer = commandButton(this, QStringLiteral("プリンタ(&S)"), QStringLiteral("CmdPsetting"));
    QPushButton *close = commandButton(this, QStringLiteral("閉じる(&Q)"), QStringLiteral("CmdCancel"));
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {printList, textList, csvList, comment, profile, strataEditor, printer})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(close);

    connect(printList, &QPushButton::clicked, this, [this] { evaluate(ListOutput::Printed); });
    connect(textList, &QPushButton::clicked, this, [this] { evaluate(ListOutput::Text); });
    connect(csvList, &QPushButton::clicked, this, &IchiranHyo::evaluateCsv);
    connect(comment, &QPushButton::clicked, this, &IchiranHyo::makeComment);
    connect(profile, &QPushButton::clicked, this, &IchiranHyo::makeDepthProfile);
    connect(strataEditor, &QPushButton::clicked, this, &IchiranHyo::strataEditorRequested);
    connect(printer, &QPushButton::clicked, this, &IchiranHyo::printerSettingsRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return commands;
}

QWidget *IchiranHyo::buildStatusLine()
{
    m_status = new QLabel(ListIdleStatus, this);
    m_status->setObjectName(QStringLiteral("Label6"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    return m_status;
}

void IchiranHyo::setRowTabOrder()
{
    // Tab goes along the rows, then the title.
    QWidget *previous = nullptr;
    for (int r = 0; r < ListRowCount; ++r) {
        for (QLineEdit *edit : {m_folderBoxes[static_cast<size_t>(r)], m_stemBoxes[static_cast<size_t>(r)],
                                m_stratumBoxes[static_cast<size_t>(r)]}) {
            if (previous) setTabOrder(previous, edit);
            previous = edit;
        }
    }
    setTabOrder(previous, m_titleBox);
}

void IchiranHyo::openList()
{
    if (isVisible()) {
        // Already open: brought forward with what the user has typed so far.
        BringToFront(*this);
        return;
    }
    if (!m_session.AppFolder.endsWith(u'/')) m_session.AppFolder += u'/';
    ReadListSelection(ListSelectionFilePath(m_session.AppFolder), m_list);
    for (int r = 0; r < ListRowCount; ++r) {
        const auto i = static_cast<size_t>(r);
        m_folderBoxes[i]->setText(m_list.Selection[i].Folder);
        m_stemBoxes[i]->setText(m_list.Selection[i].Stem);
        m_stratumBoxes[i]->setText(m_list.Selection[i].StratumFile);
    }
    m_titleBox->setText(m_list.ListTitle);
    SetInputMethodOn(m_titleBox, false);
    setStatus(ListIdleStatus);
    m_perMetreMark->setChecked(m_session.ratesPerMetre());
    m_exponentButtons[m_session.settings.writesExponentE() ? 1 : 0]->setChecked(true);
    m_clayGroundMark->setChecked(false);
    m_list.ClayGround = 0;
    BringToFront(*this);
    m_folderBoxes[0]->setFocus(Qt::OtherFocusReason);
    rowBoxFocused(0, false);
}

ListBoxes IchiranHyo::boxes() const
{
    ListBoxes b;
    for (size_t i = 0; i < static_cast<size_t>(ListRowCount); ++i)
        b.rows[i] = {m_folderBoxes[i]->text(), m_stemBoxes[i]->text(), m_stratumBoxes[i]->text()};
    b.title = m_titleBox->text();
    return b;
}

void IchiranHyo::setStatus(const QString &text)
{
    m_status->setText(text);
    // The run keeps the thread: paint the status line now, so the user sees which file is computed.
    if (m_status->isVisible()) m_status->repaint();
}

void IchiranHyo::tellLeftOut(int leftOut, int limit, const QString &what)
{
    if (leftOut <= 0) return;
    warn(QStringLiteral("%1に載せられるのは %2 件までです。\n残りの %3 ファイルは載せていません。")
             .arg(what)
             .arg(limit)
             .arg(leftOut));
}

void IchiranHyo::warn(const QString &text)
{
    m_dialogs.message(this, QMessageBox::Warning, WindowTitle, text, QMessageBox::Ok);
}

// The writer's text names the file on its first line and the reason after it; the box names the file
// once.
void IchiranHyo::warnNotWritten(const QString &path, const QString &error)
{
    const QString reason = error.contains(u'\n') ? error.section(u'\n', 1) : error;
    warn(QStringLiteral("ファイルを作成できません。\n%1\n%2").arg(path, reason));
}

QString IchiranHyo::chooseFile(bool save, const QStringList &filters, const QString &proposed)
{
    const std::optional<QString> path = save ? ChooseSavePath(m_dialogs, this, QString(), proposed, filters)
                                             : m_dialogs.openFileName(this, QString(), proposed, filters);
    return path.value_or(QString());
}

ListRun IchiranHyo::makeRun(ListBoxes &current)
{
    ListRun run{m_session, m_strata, m_list, current, true, {}, {}, {}, {}};
    run.status = [this](const QString &text) { setStatus(text); };
    run.folderChanged = [this](int row, const QString &folder) {
        QLineEdit *box = m_folderBoxes[static_cast<size_t>(row)];
        box->setText(folder);
        // As the status line: the run keeps the thread, so the box shows its "/" now.
        box->repaint();
    };
    return run;
}

void IchiranHyo::evaluate(ListOutput output)
{
    runList(output, [this] {
        writeListFile({TextFiles, AllFiles}, [this](const QString &path, QString *error) {
            return WriteTextResultList(path, m_list, m_session.ratesPerMetre(), error);
        });
    });
}

void IchiranHyo::evaluateCsv()
{
    runList(ListOutput::Text, [this] {
        writeListFile({CsvFiles, AllFiles}, [this](const QString &path, QString *error) {
            return WriteCsvResultList(path, m_list, m_session.ratesPerMetre(), error);
        });
    });
}

// The evaluation, then the printed list or the file write.
void IchiranHyo::runList(ListOutput output, const std::function<void()> &write)
{
    ListBoxes current = boxes();
    ListRun run = makeRun(current);
    // What the list leaves out is told before it is shown or written.
    auto leftOut = [this, &current] {
        tellLeftOut(m_list.LinesLeftOut, MaxListLines, QStringLiteral("一覧表"));
        warnUnreadable(current);
    };
    run.printedList = [this, leftOut] {
        leftOut();
        emit printedListReady();
    };
    run.textList = [leftOut, &write] {
        leftOut();
        write();
    };
    readFiles([output, &run] { EvaluateResultList(output, run); });
}

void IchiranHyo::readFiles(const std::function<void()> &run)
{
    emit filesReading();
    run();
    emit filesRead();
    // The run read the rows' stratum files into the table the stratum editor shows.
    emit strataRead();
}

void IchiranHyo::warnUnreadable(const ListBoxes &current)
{
    const QString notice = UnreadableTestFilesNotice(current);
    if (!notice.isEmpty()) warn(notice);
}

void IchiranHyo::writeListFile(const QStringList &filters,
                               const std::function<bool(const QString &path, QString *error)> &write)
{
    const QString path = chooseFile(true, filters, QString());
    if (!path.isEmpty()) {
        QString error;
        if (!write(path, &error)) warnNotWritten(path, error);
    }
    setStatus(ListIdleStatus);
}

void IchiranHyo::makeComment()
{
    ListBoxes current = boxes();
    ListRun run = makeRun(current);
    int leftOut = 0;
    QString text;
    readFiles([&] { text = MakeCommentText(run, &leftOut); });
    warnUnreadable(current);
    tellLeftOut(leftOut, MaxCommentIntervals, QStringLiteral("コメント文"));
    const QString path = chooseFile(true, {TextFiles, AllFiles}, QStringLiteral("Comment.txt"));
    if (!path.isEmpty()) {
        QString error;
        if (!WriteCp932File(path, text, &error)) warnNotWritten(path, error);
    }
    setStatus(ListIdleStatus);
}

void IchiranHyo::makeDepthProfile()
{
    ListBoxes current = boxes();
    ListRun run = makeRun(current);
    std::vector<BoreholeProfile> profiles;
    readFiles([&] { profiles = CollectDepthProfiles(run); });
    setStatus(ListIdleStatus);
    warnUnreadable(current);
    if (profiles.empty())
        warn(QStringLiteral("深度分布を描く試験がありません。\nフォルダ名とファイル名を確かめてください。"));
    else
        emit depthProfileReady(profiles);
}

void IchiranHyo::browseTestFile()
{
    // The dialog starts in the row's folder, when it names one, else in the folder used last.
    const QString path = chooseFile(false, {QStringLiteral("揚水試験ファイル (*.HYT)"), AllFiles},
                                    m_folderBoxes[static_cast<size_t>(m_currentRow)]->text());
    QString folder, stem;
    if (path.isEmpty() || !SplitNumberedTestFile(path, &folder, &stem)) return;
    // The folder box always ends in "/", even for a bare file name.
    if (folder.isEmpty()) folder = QStringLiteral("/");
    const auto i = static_cast<size_t>(m_currentRow);
    m_folderBoxes[i]->setText(folder);
    m_stemBoxes[i]->setText(stem);
    m_stemBoxes[i]->setFocus(Qt::OtherFocusReason);
}

void IchiranHyo::browseStratumFile()
{
    const QString path = chooseFile(false, {QStringLiteral("地層区分ファイル (*.CLM)"), AllFiles},
                                    m_stratumBoxes[static_cast<size_t>(m_currentRow)]->text());
    if (!path.isEmpty()) m_stratumBoxes[static_cast<size_t>(m_currentRow)]->setText(path);
}

void IchiranHyo::clearRows()
{
    for (size_t i = 0; i < static_cast<size_t>(ListRowCount); ++i) {
        m_folderBoxes[i]->clear();
        m_stemBoxes[i]->clear();
        m_stratumBoxes[i]->clear();
    }
    m_folderBoxes[0]->setFocus(Qt::OtherFocusReason);
}

void IchiranHyo::rowBoxFocused(int row, bool stratumBox)
{
    m_currentRow = row;
    m_rowMarks[static_cast<size_t>(row)]->setChecked(true);
    m_browseButtons[0]->setEnabled(false);
    m_browseButtons[1]->setEnabled(false);
    m_browseButtons[stratumBox ? 1 : 0]->setEnabled(true);
}

void IchiranHyo::moveOn(QLineEdit *from)
{
    if (from == m_titleBox) {
        m_folderBoxes[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (int r = 0; r < ListRowCount; ++r) {
        const auto i = static_cast<size_t>(r);
        if (from == m_folderBoxes[i])
            m_stemBoxes[i]->setFocus(Qt::OtherFocusReason);
        else if (from == m_stemBoxes[i])
            m_stratumBoxes[i]->setFocus(Qt::OtherFocusReason);
        else if (from == m_stratumBoxes[i])
            m_folderBoxes[static_cast<size_t>((r + 1) % ListRowCount)]->setFocus(Qt::OtherFocusReason);
    }
}

bool IchiranHyo::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Selected once the click that brought the focus has been handled.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        if (edit == m_titleBox) {
            m_browseButtons[0]->setEnabled(false);
            m_browseButtons[1]->setEnabled(false);
            SetInputMethodOn(m_titleBox, true);
        }
        for (int r = 0; r < ListRowCount; ++r) {
            const auto i = static_cast<size_t>(r);
            if (edit == m_folderBoxes[i] || edit == m_stemBoxes[i])
                rowBoxFocused(r, false);
            else if (edit == m_stratumBoxes[i])
                rowBoxFocused(r, true);
        }
        break;
    case QEvent::FocusOut:
        if (edit == m_titleBox) SetInputMethodOn(m_titleBox, false);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveOn(edit);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
