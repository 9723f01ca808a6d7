#include "ichiranhyo.h"

#include "comment.h"
#include "csvlist.h"
#include "dialogs.h"
#include "evaluation.h"
#include "inputmethod.h"
#include "session.h"
#include "stratumfile.h"
#include "testfile.h"
#include "textfile.h"
#include "textlist.h"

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

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
} // namespace

IchiranHyo::IchiranHyo(Session &session, StrataState &strata, ListState &list, Dialogs &dialogs,
                       QWidget *parent)
    : QWidget(parent, Qt::Window), session_(session), strata_(strata), list_(list), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("IchiranHyo"));
    setWindowTitle(WindowTitle);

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
        rowMark_[i] = new QRadioButton(this);
        rowMark_[i]->setObjectName(indexed("Opt1", r));
        rowMark_[i]->setFocusPolicy(Qt::NoFocus);
        marks->addButton(rowMark_[i], r);
        auto box = [this](const char *name, int row) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(indexed(name, row));
            edit->installEventFilter(this);
            return edit;
        };
        folder_[i] = box("Text1", r);
        stem_[i] = box("Text2", r);
        stratum_[i] = box("Text3", r);
        folder_[i]->setMinimumWidth(260);
        stratum_[i]->setMinimumWidth(260);
        rows->addWidget(rowMark_[i], r + 1, 0);
        rows->addWidget(folder_[i], r + 1, 1);
        rows->addWidget(stem_[i], r + 1, 2);
        rows->addWidget(new QLabel(QStringLiteral("00～99.HYT"), this), r + 1, 3);
        rows->addWidget(stratum_[i], r + 1, 4);
    }
    folderHeading->setBuddy(folder_[0]);
    stemHeading->setBuddy(stem_[0]);
    stratumHeading->setBuddy(stratum_[0]);

    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    browse_[0] = button(QStringLiteral("参照(&R)"), indexed("CmdSlct", 0));
    browse_[1] = button(QStringLiteral("参照(&G)"), indexed("CmdSlct", 1));
    QPushButton *clear = button(QStringLiteral("全クリア(&C)"), QStringLiteral("CmdClr"));
    // Each browse button stands under the boxes it fills.
    rows->addWidget(browse_[0], ListRowCount + 1, 1, Qt::AlignLeft);
    rows->addWidget(browse_[1], ListRowCount + 1, 4, Qt::AlignLeft);
    rows->addWidget(clear, ListRowCount + 1, 4, Qt::AlignRight);

    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(QStringLiteral("表題(&H)"), this);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("TxtHyodai"));
    title_->installEventFilter(this);
    titleLabel->setBuddy(title_);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(title_, 1);

    perMetre_ = new QCheckBox(QStringLiteral("区間１ｍ当たり換算揚水量で表示(&K)"), this);
    perMetre_->setObjectName(QStringLiteral("ChkKansan"));
    auto *exponentFrame = new QGroupBox(QStringLiteral("透水係数の指数表記（テキストファイル）"), this);
    auto *exponentLayout = new QHBoxLayout(exponentFrame);
    exponent_[0] = new QRadioButton(QStringLiteral("1.00×10-5(&N)"), exponentFrame);
    exponent_[1] = new QRadioButton(QStringLiteral("1.00E-5(&E)"), exponentFrame);
    for (int i = 0; i < 2; ++i) {
        exponent_[static_cast<size_t>(i)]->setObjectName(indexed("OptKExp", i));
        exponentLayout->addWidget(exponent_[static_cast<size_t>(i)]);
    }
    clay_ = new QCheckBox(QStringLiteral("粘性土地盤(&J)"), this);
    clay_->setObjectName(QStringLiteral("ChkNenseido"));
    auto *options = new QHBoxLayout;
    options->addWidget(perMetre_);
    options->addWidget(exponentFrame);
    options->addWidget(clay_);
    options->addStretch();

    QPushButton *printList = button(QStringLiteral("一覧表印刷(&P)"), indexed("CmdCnPr", 0));
    QPushButton *textList = button(QStringLiteral("テキストファイル出力(&T)"), indexed("CmdCnPr", 1));
    QPushButton *csvList = button(QStringLiteral("CSVファイル出力(&V)"), QStringLiteral("CmdCsv"));
    QPushButton *comment = button(QStringLiteral("コメント文作成(&M)"), QStringLiteral("CmdComTxt"));
    QPushButton *strataEditor = button(QStringLiteral("地層区分(&F)"), QStringLiteral("CmdChisou"));
    QPushButton *printer = button(QStringLiteral("プリンタ(&S)"), QStringLiteral("CmdPsetting"));
    QPushButton *close = button(QStringLiteral("閉じる(&Q)"), QStringLiteral("CmdCancel"));
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {printList, textList, csvList, comment, strataEditor, printer})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(close);

    status_ = new QLabel(ListIdleStatus, this);
    status_->setObjectName(QStringLiteral("Label6"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(titleRow);
    layout->addLayout(options);
    layout->addLayout(commands);
    layout->addWidget(status_);

    // Tab goes along the rows, then the title.
    QWidget *previous = nullptr;
    for (int r = 0; r < ListRowCount; ++r) {
        for (QLineEdit *edit : {folder_[static_cast<size_t>(r)], stem_[static_cast<size_t>(r)],
                                stratum_[static_cast<size_t>(r)]}) {
            if (previous) setTabOrder(previous, edit);
            previous = edit;
        }
    }
    setTabOrder(previous, title_);

    connect(browse_[0], &QPushButton::clicked, this, &IchiranHyo::browseTestFile);
    connect(browse_[1], &QPushButton::clicked, this, &IchiranHyo::browseStratumFile);
    connect(clear, &QPushButton::clicked, this, &IchiranHyo::clearRows);
    connect(title_, &QLineEdit::textChanged, this, [this](const QString &text) { list_.ListTitle = text; });
    connect(perMetre_, &QCheckBox::toggled, this, [this](bool on) { session_.PerMetreRate = on ? 1 : 0; });
    connect(clay_, &QCheckBox::toggled, this, [this](bool on) { list_.ClayGround = on ? 1 : 0; });
    for (int i = 0; i < 2; ++i)
        connect(exponent_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) session_.settings.KExponentStyle = static_cast<int16_t>(i);
        });
    connect(printList, &QPushButton::clicked, this, [this] { evaluate(0); });
    connect(textList, &QPushButton::clicked, this, [this] { evaluate(1); });
    connect(csvList, &QPushButton::clicked, this, &IchiranHyo::evaluateCsv);
    connect(comment, &QPushButton::clicked, this, &IchiranHyo::makeComment);
    connect(strataEditor, &QPushButton::clicked, this, &IchiranHyo::strataEditorRequested);
    connect(printer, &QPushButton::clicked, this, &IchiranHyo::printerSettingsRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void IchiranHyo::openList()
{
    if (isVisible()) {
        // Already open: brought forward with what the user has typed so far.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    if (!session_.AppFolder.endsWith(u'/')) session_.AppFolder += u'/';
    ReadListSelection(ListSelectionFilePath(session_.AppFolder), list_);
    for (int r = 0; r < ListRowCount; ++r) {
        const auto i = static_cast<size_t>(r);
        folder_[i]->setText(list_.Selection[i].Folder);
        stem_[i]->setText(list_.Selection[i].Stem);
        stratum_[i]->setText(list_.Selection[i].StratumFile);
    }
    title_->setText(list_.ListTitle);
    SetInputMethodOn(title_, false);
    setStatus(ListIdleStatus);
    perMetre_->setChecked(session_.PerMetreRate == 1);
    exponent_[session_.settings.KExponentStyle == 1 ? 1 : 0]->setChecked(true);
    clay_->setChecked(false);
    list_.ClayGround = 0;
    show();
    raise();
    activateWindow();
    folder_[0]->setFocus(Qt::OtherFocusReason);
    rowBoxFocused(0, false);
}

ListBoxes IchiranHyo::boxes() const
{
    ListBoxes b;
    for (size_t i = 0; i < static_cast<size_t>(ListRowCount); ++i)
        b.rows[i] = {folder_[i]->text(), stem_[i]->text(), stratum_[i]->text()};
    b.title = title_->text();
    return b;
}

void IchiranHyo::setStatus(const QString &text)
{
    status_->setText(text);
    // The run keeps the thread: paint the status line now, so the user sees which file is computed.
    if (status_->isVisible()) status_->repaint();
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
    dialogs_.message(this, QMessageBox::Warning, WindowTitle, text, QMessageBox::Ok);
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
    const std::optional<QString> path = save ? ChooseSavePath(dialogs_, this, QString(), proposed, filters)
                                             : dialogs_.openFileName(this, QString(), proposed, filters);
    return path.value_or(QString());
}

ListRun IchiranHyo::makeRun(ListBoxes &current)
{
    ListRun run{session_, strata_, list_, current, true, {}, {}, {}, {}};
    run.status = [this](const QString &text) { setStatus(text); };
    run.folderChanged = [this](int row, const QString &folder) {
        QLineEdit *box = folder_[static_cast<size_t>(row)];
        box->setText(folder);
        // As the status line: the run keeps the thread, so the box shows its "/" now.
        box->repaint();
    };
    return run;
}

void IchiranHyo::evaluate(int index)
{
    runList(index, [this] {
        writeListFile({TextFiles, AllFiles}, [this](const QString &path, QString *error) {
            return WriteTextResultList(path, list_, session_.PerMetreRate == 1, error);
        });
    });
}

void IchiranHyo::evaluateCsv()
{
    runList(1, [this] {
        writeListFile({CsvFiles, AllFiles}, [this](const QString &path, QString *error) {
            return WriteCsvResultList(path, list_, session_.PerMetreRate == 1, error);
        });
    });
}

// The evaluation, then the printed list (index 0) or the file write (index 1).
void IchiranHyo::runList(int index, const std::function<void()> &write)
{
    ListBoxes current = boxes();
    ListRun run = makeRun(current);
    auto leftOut = [this] { tellLeftOut(list_.LinesLeftOut, MaxListLines, QStringLiteral("一覧表")); };
    run.printedList = [this, leftOut] {
        leftOut();
        emit printedListReady();
    };
    run.textList = [leftOut, &write] {
        leftOut();
        write();
    };
    emit filesReading();
    EvaluateResultList(index, run);
    emit filesRead();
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
    emit filesReading();
    const QString text = MakeCommentText(run, &leftOut);
    emit filesRead();
    tellLeftOut(leftOut, MaxCommentIntervals, QStringLiteral("コメント文"));
    const QString path = chooseFile(true, {TextFiles, AllFiles}, QStringLiteral("Comment.txt"));
    if (!path.isEmpty()) {
        QString error;
        if (!WriteCp932File(path, text, &error)) warnNotWritten(path, error);
    }
    setStatus(ListIdleStatus);
}

void IchiranHyo::browseTestFile()
{
    const QString path = chooseFile(false, {QStringLiteral("揚水試験ファイル (*.HYT)"), AllFiles}, QString());
    QString folder, stem;
    if (path.isEmpty() || !SplitNumberedTestFile(path, &folder, &stem)) return;
    // The folder box always ends in "/", even for a bare file name.
    if (folder.isEmpty()) folder = QStringLiteral("/");
    const auto i = static_cast<size_t>(currentRow_);
    folder_[i]->setText(folder);
    stem_[i]->setText(stem);
    stem_[i]->setFocus(Qt::OtherFocusReason);
}

void IchiranHyo::browseStratumFile()
{
    const QString path = chooseFile(false, {QStringLiteral("地層区分ファイル (*.CLM)"), AllFiles}, QString());
    if (!path.isEmpty()) stratum_[static_cast<size_t>(currentRow_)]->setText(path);
}

void IchiranHyo::clearRows()
{
    for (size_t i = 0; i < static_cast<size_t>(ListRowCount); ++i) {
        folder_[i]->clear();
        stem_[i]->clear();
        stratum_[i]->clear();
    }
    folder_[0]->setFocus(Qt::OtherFocusReason);
}

void IchiranHyo::rowBoxFocused(int row, bool stratumBox)
{
    currentRow_ = row;
    rowMark_[static_cast<size_t>(row)]->setChecked(true);
    browse_[0]->setEnabled(false);
    browse_[1]->setEnabled(false);
    browse_[stratumBox ? 1 : 0]->setEnabled(true);
}

void IchiranHyo::moveOn(QLineEdit *from)
{
    if (from == title_) {
        folder_[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (int r = 0; r < ListRowCount; ++r) {
        const auto i = static_cast<size_t>(r);
        if (from == folder_[i])
            stem_[i]->setFocus(Qt::OtherFocusReason);
        else if (from == stem_[i])
            stratum_[i]->setFocus(Qt::OtherFocusReason);
        else if (from == stratum_[i])
            folder_[static_cast<size_t>((r + 1) % ListRowCount)]->setFocus(Qt::OtherFocusReason);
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
        if (edit == title_) {
            browse_[0]->setEnabled(false);
            browse_[1]->setEnabled(false);
            SetInputMethodOn(title_, true);
        }
        for (int r = 0; r < ListRowCount; ++r) {
            const auto i = static_cast<size_t>(r);
            if (edit == folder_[i] || edit == stem_[i])
                rowBoxFocused(r, false);
            else if (edit == stratum_[i])
                rowBoxFocused(r, true);
        }
        break;
    case QEvent::FocusOut:
        if (edit == title_) SetInputMethodOn(title_, false);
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
