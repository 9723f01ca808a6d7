#include "hytest.h"

#include "dialogs.h"
#include "inputmethod.h"
#include "navigation.h"
#include "numberbox.h"
#include "numbers.h"
#include "testfile.h"
#include "toolbaricons.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int NumberBoxWidth = 84;

QLabel *label(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy) l->setBuddy(buddy);
    return l;
}

float numberOf(const QLineEdit *edit)
{
    return static_cast<float>(NumberOfBox(edit->text()));
}

// A change of focus within the window; focus lost to the menu bar, a popup or another window (and
// coming back from there) is no leaving and no entering.
bool realFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

QString recordNotesToBox(QString notes)
{
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return notes;
}

QString startLabel(const QString &timeText)
{
    return ApplyMask(timeText, Mask::Whole) + QStringLiteral(" ～");
}

} // namespace

Hytest::Hytest(Session &session, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Hytest"));
    setWindowTitle(MainCaption);
    buildForm();
    buildMenus();
    connectRules();
}

Hytest::~Hytest() = default;

QLineEdit *Hytest::box(const QString &name) const
{
    return m_boxes.value(name);
}

QLineEdit *Hytest::makeBox(const QString &name, bool rightAligned, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    if (rightAligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (width > 0) edit->setFixedWidth(width);
    edit->installEventFilter(this);
    m_boxes.insert(name, edit);
    return edit;
}

void Hytest::buildForm()
{
    auto *central = new QWidget;
    setCentralWidget(central);
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(12, 8, 12, 6);
    auto *form = new QWidget;
    form->setFont(QFont(QStringLiteral("IPAPGothic"), 10));
    form->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    outer->addStretch(1);
    outer->addWidget(form);
    outer->addStretch(1);
    auto *page = new QVBoxLayout(form);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(10);

    // Heading: survey, borehole, interval and levels on the left; kind, method and fit points on the right.
    auto *heading = new QHBoxLayout;
    heading->setSpacing(16);
    auto *ids = new QGridLayout;
    ids->setHorizontalSpacing(6);
    ids->setVerticalSpacing(6);
    QLineEdit *kenmei = makeBox(QStringLiteral("TxtKenmei"), false, 0);
    kenmei->setMinimumWidth(380);
    QLineEdit *bvno = makeBox(QStringLiteral("bvno"), false, 150);
    QLineEdit *dept0 = makeBox(QStringLiteral("dept(0)"), true, NumberBoxWidth);
    QLineEdit *dept1 = makeBox(QStringLiteral("dept(1)"), true, NumberBoxWidth);
    QLineEdit *prewl0 = makeBox(QStringLiteral("prewl(0)"), true, NumberBoxWidth);
    QLineEdit *prewl1 = makeBox(QStringLiteral("prewl(1)"), true, NumberBoxWidth);
    const auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *r = new QHBoxLayout;
        r->setSpacing(4);
        for (QWidget *w : widgets)
            r->addWidget(w);
        r->addStretch(1);
        return r;
    };
    ids->addWidget(label(QStringLiteral("調査名(&G)"), kenmei), 0, 0);
    auto *first = new QHBoxLayout;
    first->addWidget(kenmei, 1);
    first->addSpacing(12);
    first->addWidget(label(QStringLiteral("ボーリング番号(&B)"), bvno));
    first->addWidget(bvno);
    ids->addLayout(first, 0, 1);
    ids->addWidget(label(QStringLiteral("試験深度(&S)"), dept0), 1, 0);
    ids->addLayout(row({label(QStringLiteral("GL-")), dept0, label(QStringLiteral("ｍ　　　～")),
                        label(QStringLiteral("GL-")), dept1, label(QStringLiteral("ｍ"))}),
                   1, 1);
    ids->addWidget(label(QStringLiteral("試験前水位(&V)"), prewl0), 2, 0);
    ids->addLayout(row({label(QStringLiteral("GL-")), prewl0,
                        label(QStringLiteral("ｍ　　　　試験中安定水位(&E)"), prewl1),
                        label(QStringLiteral("GL-")), prewl1, label(QStringLiteral("ｍ"))}),
                   2, 1);
    heading->addLayout(ids, 1);

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(12);
    options->setVerticalSpacing(6);
    m_option1 = new QRadioButton(QStringLiteral("揚水試験(&Y)"));
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(QStringLiteral("注水試験(&U)"));
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option1->setChecked(true);
    auto *kind = new QWidget; // its own group of option buttons
    auto *kindRow = new QHBoxLayout(kind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(m_option1);
    kindRow->addWidget(m_option2);
    options->addWidget(kind, 0, 0);

    auto *method = new QGroupBox(QStringLiteral("計算法"));
    auto *methodRow = new QHBoxLayout(method);
    methodRow->setContentsMargins(8, 2, 8, 4);
    m_optSiki[0] = new QRadioButton(QStringLiteral("回復式(&K)"));
    m_optSiki[0]->setObjectName(QStringLiteral("OptSiki(0)"));
    m_optSiki[1] = new QRadioButton(QStringLiteral("簡易Jacob(&J)"));
    m_optSiki[1]->setObjectName(QStringLiteral("OptSiki(1)"));
    m_optSiki[0]->setChecked(true);
    methodRow->addWidget(m_optSiki[0]);
    methodRow->addWidget(m_optSiki[1]);
    options->addWidget(method, 0, 1, 2, 1);

    QLineEdit *kinji = makeBox(QStringLiteral("TxtKinji"), true, 48);
    kinji->setText(QStringLiteral("4"));
    m_label10 = label(QStringLiteral("近似点数(&N)"), kinji);
    m_label10->setObjectName(QStringLiteral("Label10"));
    m_check1 = new QCheckBox(QStringLiteral("解析不能(&X)"));
    m_check1->setObjectName(QStringLiteral("Check1"));
    auto *fit = new QHBoxLayout;
    fit->addWidget(m_label10);
    fit->addWidget(kinji);
    fit->addSpacing(12);
    fit->addWidget(m_check1);
    fit->addStretch();
    options->addLayout(fit, 2, 0);
    m_keepDeltaS = new QCheckBox(QStringLiteral("ΔS'をグラフ内に収める(&A)"));
    m_keepDeltaS->setObjectName(QStringLiteral("ChkdSadjust"));
    options->addWidget(m_keepDeltaS, 2, 1);
    heading->addLayout(options);
    page->addLayout(heading);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);

    // Rate rows and notes on the left.
    auto *left = new QVBoxLayout;
    auto *rates = new QGroupBox(QStringLiteral("揚（注）水量(&Q)"));
    auto *rateGrid = new QGridLayout(rates);
    rateGrid->setVerticalSpacing(8);
    rateGrid->addWidget(label(QStringLiteral("時間（分）　　　水量（㍑）")), 0, 1, 1, 2, Qt::AlignCenter);
    for (int i = 1; i <= WindowRateRows; ++i) {
        auto *start = new QLabel(i == 1 ? QStringLiteral("0 ～") : QStringLiteral("　～"));
        start->setObjectName(ControlName("Label9", i - 1));
        start->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        start->setMinimumWidth(44);
        m_label9[i - 1] = start;
        m_t1[i] = makeBox(ControlName("t1", i), true, NumberBoxWidth);
        m_q1[i] = makeBox(ControlName("q1", i), true, NumberBoxWidth);
        rateGrid->addWidget(start, i, 0);
        rateGrid->addWidget(m_t1[i], i, 1);
        rateGrid->addWidget(m_q1[i], i, 2);
    }
    left->addWidget(rates);

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("TxtKiji"));
    // The face that stands for the Windows face, named as it is installed: asking for the Windows
    // name costs the start-up a search of every installed face.
    m_notes->setFont(QFont(QFont::substitute(QStringLiteral("ＭＳ ゴシック")), 9));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setTabChangesFocus(true);
    m_notes->installEventFilter(this);
    SetInputMethodOn(m_notes, false);
    {
        // Room for five lines of 21 full-width characters.
        const QFontMetrics fm(m_notes->font());
        m_notes->setMinimumWidth(fm.horizontalAdvance(QString(21, QChar(0x3000))) + 40);
        m_notes->setFixedHeight(fm.lineSpacing() * 6 + 16);
    }
    left->addWidget(label(QStringLiteral("記事(全角21文字×5行)(&M)"), m_notes));
    left->addWidget(m_notes);
    left->addStretch(1);
    body->addLayout(left, 0);

    // Recovery rows in three columns of ten.
    auto *recovery = new QGroupBox(QStringLiteral("回復水位(&W)"));
    auto *recGrid = new QGridLayout(recovery);
    recGrid->setVerticalSpacing(8);
    recGrid->setHorizontalSpacing(4);
    constexpr int columnWidth = 5; // number, time, level, ignore, gap
    for (int c = 0; c < 3; ++c) {
        recGrid->addWidget(label(QStringLiteral("時間（分）　水位（ｍ） 　無視")), 0, c * columnWidth + 1, 1,
                           3, Qt::AlignLeft);
        if (c < 2) recGrid->setColumnMinimumWidth(c * columnWidth + 4, 24);
    }
    for (int i = 0; i < WindowRecoveryRows; ++i) {
        const int col = (i / 10) * columnWidth, row = i % 10 + 1;
        auto *number = new QLabel(QString::number(i + 1));
        number->setObjectName(ControlName("Label14", i));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_t2[i] = makeBox(ControlName("t2", i), true, NumberBoxWidth);
        m_wl2[i] = makeBox(ControlName("wl2", i), true, NumberBoxWidth);
        m_noUse[i] = new QCheckBox;
        m_noUse[i]->setObjectName(ControlName("ChkNoUse", i));
        recGrid->addWidget(number, row, col);
        recGrid->addWidget(m_t2[i], row, col + 1);
        recGrid->addWidget(m_wl2[i], row, col + 2);
        recGrid->addWidget(m_noUse[i], row, col + 3, Qt::AlignCenter);
    }
    m_t2[0]->setText(QStringLiteral("0.00"));
    auto *note = label(QStringLiteral("（↑解析に使用しないとき ON）"));
    note->setAlignment(Qt::AlignRight);
    recGrid->addWidget(note, 11, 0, 1, 3 * columnWidth - 1, Qt::AlignRight);

    auto *buttons = new QHBoxLayout;
    m_defTimes = new QPushButton(QStringLiteral("規定時間(&T)"));
    m_defTimes->setObjectName(QStringLiteral("CmdDefTm"));
    m_rowIns = new QPushButton(QStringLiteral("挿入(&I)"));
    m_rowIns->setObjectName(QStringLiteral("CmdRowIns"));
    m_rowDel = new QPushButton(QStringLiteral("削除(&D)"));
    m_rowDel->setObjectName(QStringLiteral("CmdRowDel"));
    for (QPushButton *b : {m_defTimes, m_rowIns, m_rowDel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }
    setRowButtons(false);
    buttons->addWidget(m_defTimes);
    buttons->addStretch();
    buttons->addWidget(m_rowIns);
    buttons->addWidget(m_rowDel);
    recGrid->addLayout(buttons, 12, 0, 1, 3 * columnWidth - 1);
    auto *right = new QVBoxLayout;
    right->addWidget(recovery);
    right->addStretch(1);
    body->addLayout(right, 0);
    body->addStretch(1);
    page->addLayout(body);

    page->addStretch(1);
    m_owner = new QLabel;
    m_owner->setObjectName(QStringLiteral("LblOwner"));
    m_owner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->addWidget(m_owner);

    // Tab order as the paper form reads.
    QList<QWidget *> order{kenmei,    bvno,         dept0,        dept1,        prewl0, prewl1,  m_option1,
                           m_option2, m_optSiki[0], m_optSiki[1], m_keepDeltaS, kinji,  m_check1};
    for (int i = 1; i <= WindowRateRows; ++i)
        order << m_t1[i] << m_q1[i];
    for (int i = 0; i < WindowRecoveryRows; ++i)
        order << m_t2[i] << m_wl2[i] << m_noUse[i];
    order << m_defTimes << m_rowIns << m_rowDel << m_notes;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Hytest::buildMenus()
{
    struct Entry
    {
        const char *name;
        QString caption;
        QString key; // toolbar key; empty when the entry has no button
        QString tooltip;
        bool separatorAfter;
    };
    const auto add = [this](QMenu *menu, const std::initializer_list<Entry> &entries) {
        for (const Entry &e : entries) {
            auto *action = menu->addAction(e.caption);
            action->setObjectName(QLatin1String(e.name));
            if (!e.key.isEmpty()) {
                action->setIcon(ToolbarIcon(e.key));
                action->setProperty("toolbarKey", e.key);
                action->setProperty("toolbarTip", e.tooltip);
            }
            if (e.separatorAfter) menu->addSeparator();
        }
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    add(file, {{"mnuNew", QStringLiteral("新規作成(&N)"), QStringLiteral("新規作成"),
                QStringLiteral("[ファイル]-[新規作成]"), true},
               {"mnuOpen", QStringLiteral("開く(&O)"), QStringLiteral("開く"),
                QStringLiteral("[ファイル]-[開く]"), false},
               {"mnuSaveAs", QStringLiteral("名前を付けて保存(&A)"), QStringLiteral("保存"),
                QStringLiteral("[ファイル]-[保存]"), false},
               {"mnuSave", QStringLiteral("上書保存(&S)"), QStringLiteral("上書保存"),
                QStringLiteral("[ファイル]-[上書保存]"), true},
               {"mnuLogger", QStringLiteral("ロガーデータ取込(&L)…"), {}, {}, true},
               {"mnuEnd", QStringLiteral("終了(&Q)"), {}, {}, false}});
    QMenu *print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    add(print, {{"mnuDSheet", QStringLiteral("データシート(&D)"), QStringLiteral("データシート"),
                 QStringLiteral("[印刷]-[データシート]"), true},
                {"mnuDList", QStringLiteral("一覧表(&L)"), QStringLiteral("一覧表"),
                 QStringLiteral("[印刷]-[一覧表]"), false},
                {"mnuContPr", QStringLiteral("連続印刷(&C)"), QStringLiteral("連続印刷"),
                 QStringLiteral("[印刷]-[連続印刷]"), true},
                {"mnuPrSet", QStringLiteral("プリンタ設定(&S)"), QStringLiteral("プリンタ設定"),
                 QStringLiteral("[印刷]-[プリンタ設定]"), false}});
    QMenu *options = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    options->setObjectName(QStringLiteral("mnuOption"));
    add(options, {{"mnuOpSet", QStringLiteral("設定(&S)"), {}, {}, true},
                  {"mnuDetails", QStringLiteral("解析の詳細(&D)"), {}, {}, false}});
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, {{"mnuReadme", QStringLiteral("使用方法(&R)"), {}, {}, false},
               {"mnuAbout", QStringLiteral("バージョン情報(&V)"), {}, {}, false}});

    // The toolbar's eight buttons, identified by their keys, each running its menu entry.
    auto *toolbar = addToolBar(QStringLiteral("Toolbar1"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    for (const char *name :
         {"mnuNew", "mnuOpen", "mnuSaveAs", "mnuSave", "mnuDSheet", "mnuDList", "mnuContPr", "mnuPrSet"}) {
        QAction *entry = command(QLatin1String(name));
        auto *button = toolbar->addAction(entry->icon(), entry->property("toolbarKey").toString());
        button->setObjectName(entry->property("toolbarKey").toString());
        button->setToolTip(entry->property("toolbarTip").toString());
        connect(button, &QAction::triggered, entry, &QAction::trigger);
        if (QLatin1String(name) == QLatin1String("mnuSave") ||
            QLatin1String(name) == QLatin1String("mnuContPr"))
            toolbar->addSeparator();
    }
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar stays: no menu over the bars to hide it.
    toolbar->toggleViewAction()->setVisible(false);

    connect(command(QStringLiteral("mnuNew")), &QAction::triggered, this, &Hytest::newTest);
    connect(command(QStringLiteral("mnuOpen")), &QAction::triggered, this, &Hytest::OpenTest);
    connect(command(QStringLiteral("mnuSaveAs")), &QAction::triggered, this, &Hytest::saveTestAs);
    connect(command(QStringLiteral("mnuSave")), &QAction::triggered, this, &Hytest::saveTest);
    connect(command(QStringLiteral("mnuEnd")), &QAction::triggered, this, &QWidget::close);
}

QAction *Hytest::command(const QString &name) const
{
    return menuBar()->findChild<QAction *>(name);
}

void Hytest::connectRules()
{
    TestRecord &r = m_session.test;
    const auto number = [this](const QString &name, auto store) {
        QLineEdit *edit = box(name);
        connect(edit, &QLineEdit::textChanged, this, [this, edit, store] {
            store(numberOf(edit));
            setModified();
        });
    };
    const auto text = [this](const QString &name, auto store) {
        QLineEdit *edit = box(name);
        connect(edit, &QLineEdit::textChanged, this, [this, edit, store] {
            store(edit->text());
            setModified();
        });
    };
    // The test file cannot carry a double quote: every box turns it into "”" as it is typed or set.
    // The rewrite is itself a change and runs the rules below with the clean text.
    for (QLineEdit *edit : std::as_const(m_boxes)) {
        connect(edit, &QLineEdit::textChanged, this, [edit](const QString &t) {
            if (!t.contains(QLatin1Char('"'))) return;
            const int pos = edit->cursorPosition();
            edit->setText(WithoutDoubleQuotes(t));
            edit->setCursorPosition(pos);
        });
    }
    text(QStringLiteral("TxtKenmei"), [&r](const QString &t) { r.SurveyName = t; });
    text(QStringLiteral("bvno"), [&r](const QString &t) { r.BoreholeNo = t; });
    number(QStringLiteral("dept(0)"), [&r](float v) { r.DepthTop = v; });
    number(QStringLiteral("dept(1)"), [&r](float v) { r.DepthBottom = v; });
    number(QStringLiteral("prewl(0)"), [&r](float v) { r.InitialLevel = v; });
    number(QStringLiteral("prewl(1)"), [this, &r](float v) {
        r.StableLevel = v;
        m_wl2[0]->setText(FormatMask(v, Mask::D3));
        r.RecLevel[0] = v;
    });
    for (int i = 1; i <= WindowRateRows; ++i) {
        number(ControlName("t1", i), [&r, i](float v) { r.RateTime[i] = v; });
        number(ControlName("q1", i), [&r, i](float v) { r.RateVolume[i] = v; });
    }
    for (int i = 0; i < WindowRecoveryRows; ++i) {
        number(ControlName("t2", i), [&r, i](float v) { r.RecTime[i] = v; });
        number(ControlName("wl2", i), [&r, i](float v) { r.RecLevel[i] = v; });
        connect(m_noUse[i], &QCheckBox::toggled, this, [this, i](bool on) { noUseClicked(i, on); });
    }
    number(QStringLiteral("TxtKinji"), [&r](float v) { r.FitPoints = v; });
    connect(m_notes, &QPlainTextEdit::textChanged, this, &Hytest::notesChanged);

    connect(m_option1, &QRadioButton::toggled, this, [this, &r](bool on) {
        if (!on) return;
        r.TestKind = 0;
        setModified();
    });
    connect(m_option2, &QRadioButton::toggled, this, [this, &r](bool on) {
        if (!on) return;
        r.TestKind = 1;
        setModified();
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_optSiki[i], &QRadioButton::toggled, this, [this, &r, i](bool on) {
            if (!on) return;
            r.Method = static_cast<int16_t>(i);
            r.DefaultMethod = static_cast<int16_t>(i);
            setModified();
        });
    }
    connect(m_keepDeltaS, &QCheckBox::toggled, this,
            [this](bool on) { m_session.settings.KeepDeltaSInGraph = on ? 1 : 0; });
    connect(m_check1, &QCheckBox::toggled, this, &Hytest::check1Clicked);

    connect(m_defTimes, &QPushButton::clicked, this, &Hytest::defaultTimes);
    connect(m_rowIns, &QPushButton::clicked, this, &Hytest::insertRow);
    connect(m_rowDel, &QPushButton::clicked, this, &Hytest::deleteRow);
}

void Hytest::notesChanged()
{
    if (m_notesReplacing) return;
    QTextDocument *doc = m_notes->document();
    if (m_notes->toPlainText().contains(QLatin1Char('"'))) {
        m_notesReplacing = true;
        QTextCursor found = doc->find(QStringLiteral("\""));
        while (!found.isNull()) {
            found.insertText(QStringLiteral("”"));
            found = doc->find(QStringLiteral("\""), found);
        }
        m_notesReplacing = false;
    }
    QString notes = m_notes->toPlainText();
    notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_session.test.Notes = notes;
}

void Hytest::setNotesText(const QString &recordNotes)
{
    m_notes->setPlainText(recordNotesToBox(recordNotes));
}

void Hytest::noUseClicked(int row, bool checked)
{
    TestRecord &r = m_session.test;
    if (!m_t2[row]->text().isEmpty() && !m_wl2[row]->text().isEmpty()) {
        r.RecIgnore[row] = checked ? 1 : 0;
        setModified();
        return;
    }
    r.RecIgnore[row] = 0;
    if (checked) m_noUse[row]->setChecked(false);
    emit testEdited(); // a mark taken off a counted row changes the fit, though not the document
}

void Hytest::check1Clicked(bool checked)
{
    TestRecord &r = m_session.test;
    QLineEdit *kinji = box(QStringLiteral("TxtKinji"));
    kinji->setEnabled(!checked);
    m_label10->setEnabled(!checked);
    if (checked) {
        r.FitPoints = AnalysisImpossible;
    } else if (numberOf(kinji) > 20) {
        kinji->setText(QStringLiteral("4"));
        r.FitPoints = 4;
    } else {
        r.FitPoints = numberOf(kinji);
    }
    setModified();
}

void Hytest::setRowButtons(bool enabled)
{
    m_rowIns->setEnabled(enabled);
    m_rowDel->setEnabled(enabled);
}

bool Hytest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_notes) {
        if (event->type() == QEvent::FocusIn) {
            if (entering(m_notes, static_cast<QFocusEvent *>(event)->reason())) {
                QTextCursor c = m_notes->textCursor();
                c.movePosition(QTextCursor::Start);
                m_notes->setTextCursor(c);
                SetInputMethodOn(m_notes, true);
                setRowButtons(false);
                setModified();
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (realFocusChange(static_cast<QFocusEvent *>(event)->reason()))
                SetInputMethodOn(m_notes, false);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && m_boxes.value(edit->objectName()) == edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            boxFocusIn(edit, static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::FocusOut:
            if (realFocusChange(static_cast<QFocusEvent *>(event)->reason())) boxFocusOut(edit);
            break;
        case QEvent::KeyPress:
            if (boxKey(edit, static_cast<QKeyEvent *>(event))) return true;
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Hytest::entering(QWidget *box, Qt::FocusReason reason)
{
    // The focus coming back from a menu, a popup or another window enters only a box that the focus was
    // moved to meanwhile (the open command moves it to bvno while its dialog still has the focus).
    if (!realFocusChange(reason) && box == m_entered) return false;
    m_entered = box;
    return true;
}

void Hytest::boxFocusIn(QLineEdit *edit, Qt::FocusReason reason)
{
    if (!entering(edit, reason)) return;
    edit->selectAll();
    if (reason == Qt::MouseFocusReason) {
        // The click that gave the focus would place the caret; select after it.
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasFocus()) edit->selectAll();
        });
    }
    for (int i = 0; i < WindowRecoveryRows; ++i) {
        if (edit == m_t2[i] || edit == m_wl2[i]) {
            m_currentRecoveryRow = i;
            setRowButtons(true);
            return;
        }
    }
    setRowButtons(false);
}

void Hytest::boxFocusOut(QLineEdit *edit)
{
    const QString name = edit->objectName();
    if (IsNumberBox(name)) LeaveNumberBox(edit, BoxMask(name));
    for (int i = 1; i <= WindowRateRows; ++i) {
        if (edit == m_t1[i] && i < WindowRateRows) m_label9[i]->setText(startLabel(edit->text()));
        if (edit == m_q1[i] && edit->text().isEmpty()) m_t1[i]->clear();
    }
}

bool Hytest::boxKey(QLineEdit *edit, QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    MoveKey move;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move = MoveKey::Enter;
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
        move = key->key() == Qt::Key_Down ? MoveKey::Down : MoveKey::Up;
        break;
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (mods != Qt::ShiftModifier) return false;
        move = key->key() == Qt::Key_Right ? MoveKey::ShiftRight : MoveKey::ShiftLeft;
        break;
    default:
        return false;
    }
    const QString name = edit->objectName();
    const QString target = MoveTarget(name, move);
    if (target.isEmpty())
        return move == MoveKey::Enter; // Enter is swallowed everywhere; arrows keep their own meaning
    if (move == MoveKey::Enter && EnterProposesNextRateTime(name)) {
        const int i = static_cast<int>(std::find(m_q1.begin(), m_q1.end(), edit) - m_q1.begin());
        if (m_t1[i + 1]->text().isEmpty())
            m_t1[i + 1]->setText(ProposedRateTime(m_t1[i]->text(), m_t1[1]->text()));
    }
    QWidget *next = target == QLatin1String("TxtKiji") ? static_cast<QWidget *>(m_notes) : box(target);
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

void Hytest::defaultTimes()
{
    for (int i = 1; i < WindowRecoveryRows; ++i)
        m_t2[i]->setText(PresetTimeText(i));
    m_wl2[1]->setFocus(Qt::OtherFocusReason);
    setModified();
}

void Hytest::fillRecoveryReadings(const RecoveryImport &import)
{
    for (size_t i = 1; i < WindowRecoveryRows; ++i) {
        m_t2[i]->setText(import.timeText[i]);
        m_wl2[i]->setText(import.levelText[i]);
    }
    if (!import.stableLevelText.isEmpty()) box(QStringLiteral("prewl(1)"))->setText(import.stableLevelText);
    setModified();
}

void Hytest::insertRow()
{
    const int r = m_currentRecoveryRow;
    for (int i = WindowRecoveryRows - 2; i >= r; --i) {
        m_t2[i + 1]->setText(m_t2[i]->text());
        m_wl2[i + 1]->setText(m_wl2[i]->text());
    }
    m_t2[r]->clear();
    m_wl2[r]->clear();
    m_t2[r]->setFocus(Qt::OtherFocusReason);
    setModified();
}

void Hytest::deleteRow()
{
    const int r = m_currentRecoveryRow;
    for (int i = r; i <= WindowRecoveryRows - 2; ++i) {
        m_t2[i]->setText(m_t2[i + 1]->text());
        m_wl2[i]->setText(m_wl2[i + 1]->text());
    }
    m_t2[WindowRecoveryRows - 1]->clear();
    m_wl2[WindowRecoveryRows - 1]->clear();
    m_t2[r]->setFocus(Qt::OtherFocusReason);
    setModified();
}

WindowFill Hytest::windowFill() const
{
    WindowFill fill;
    for (int i = 1; i <= WindowRateRows; ++i)
        fill.rateVolumeFilled[i] = !m_q1[i]->text().isEmpty();
    for (int i = 1; i < WindowRecoveryRows; ++i)
        fill.recoveryLevelFilled[i] = !m_wl2[i]->text().isEmpty();
    return fill;
}

void Hytest::deriveFromWindow()
{
    DeriveFromWindow(m_session.test, m_session.analysis, windowFill());
}

void Hytest::setCaptionNew()
{
    setWindowTitle(MainCaption + QStringLiteral(" - ") + NewTestName);
}

void Hytest::setCaptionPath(const QString &path)
{
    setWindowTitle(MainCaption + QStringLiteral(" - ") + path);
}

void Hytest::startUp()
{
    const TestRecord &r = m_session.test;
    const int16_t method = r.Method;
    const float fitPoints = r.FitPoints;
    const QString notes = r.Notes;
    const int16_t kind = r.TestKind;
    (kind == 1 ? m_option2 : m_option1)->setChecked(true);
    box(QStringLiteral("TxtKinji"))->setText(FormatMask(fitPoints, Mask::Whole));
    setNotesText(notes);
    setCaptionNew();
    m_optSiki[method == 1 ? 1 : 0]->setChecked(true);
    m_keepDeltaS->setChecked(m_session.settings.KeepDeltaSInGraph != 0);
    m_owner->setText(m_session.OwnerLine);
    m_session.document.Modified = 0;
}

bool Hytest::SavePrompt()
{
    DocumentState &doc = m_session.document;
    if (doc.Modified != 1) {
        doc.PromptAnswer = 1;
        return true;
    }
    // The prompt names the document it is about; a test that has no file yet is the new data of the
    // caption.
    const QString name = doc.PromptPath.isEmpty() ? NewTestName : doc.PromptPath;
    const QString text = QStringLiteral("ファイル ") + name + QStringLiteral(" の内容が変更されています。") +
                         QStringLiteral("\n\n変更を保存しますか。");
    const auto answer =
        m_dialogs.message(this, QMessageBox::Warning, MainCaption, text,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        doc.PromptAnswer = 6;
        if (!doc.DocumentPath.isEmpty()) {
            if (!SaveAtDocumentPath(m_session, m_dialogs, this, windowFill())) return false;
        } else {
            const SaveOutcome saved = SaveTestDialog(m_session, m_dialogs, this, windowFill());
            doc.PromptPath = doc.DocumentPath;
            if (saved != SaveOutcome::Saved) doc.PromptAnswer = 2;
        }
        return true;
    }
    if (answer == QMessageBox::No) {
        doc.PromptAnswer = 7;
        return true;
    }
    doc.PromptAnswer = 2;
    return false;
}

void Hytest::ClearTest()
{
    DocumentState &doc = m_session.document;
    ClearTestRecord(m_session.test);
    setCaptionNew();
    doc.DocumentPath.clear();
    doc.CurrentFilePath.clear();
    doc.PromptPath.clear(); // the prompt is about the new test now, not the file shown before
    m_option1->setChecked(true);
    box(QStringLiteral("TxtKinji"))->setText(QStringLiteral("4"));
    m_check1->setChecked(false);
    setNotesText(DefaultNotes);
    for (const char *name : {"dept(0)", "dept(1)", "prewl(0)", "prewl(1)"})
        box(QLatin1String(name))->setText(QStringLiteral("0.00"));
    for (int i = 1; i <= WindowRateRows; ++i) {
        m_t1[i]->clear();
        m_q1[i]->clear();
    }
    m_t2[0]->setText(QStringLiteral("0.0"));
    m_wl2[0]->setText(ApplyMask(box(QStringLiteral("prewl(1)"))->text(), Mask::D3));
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        m_t2[i]->clear();
        m_wl2[i]->clear();
        m_noUse[i]->setChecked(false);
    }
    for (int i = 1; i < WindowRateRows; ++i)
        m_label9[i]->setText(QStringLiteral("～"));
    box(QStringLiteral("dept(0)"))->setFocus(Qt::OtherFocusReason);
    doc.Modified = 0;
}

void Hytest::showRecord()
{
    TestRecord &r = m_session.test;
    // The boxes' change rules write back into the record as they are set; take what is shown first.
    const TestRecord shown = r;
    box(QStringLiteral("TxtKenmei"))->setText(shown.SurveyName);
    box(QStringLiteral("bvno"))->setText(shown.BoreholeNo);
    setNotesText(shown.Notes);
    (shown.TestKind == 1 ? m_option2 : m_option1)->setChecked(true);
    m_optSiki[shown.Method == 1 ? 1 : 0]->setChecked(true);
    const float fitPoints = shown.FitPoints == 0 ? 4.0f : shown.FitPoints;
    r.FitPoints = fitPoints;
    box(QStringLiteral("TxtKinji"))->setText(FormatMask(fitPoints, Mask::Whole));
    m_check1->setChecked(fitPoints == AnalysisImpossible);
    box(QStringLiteral("dept(0)"))->setText(FormatMask(shown.DepthTop, Mask::D2));
    box(QStringLiteral("dept(1)"))->setText(FormatMask(shown.DepthBottom, Mask::D2));
    box(QStringLiteral("prewl(0)"))->setText(FormatMask(shown.InitialLevel, Mask::D2));
    box(QStringLiteral("prewl(1)"))->setText(FormatMask(shown.StableLevel, Mask::D2));
    for (int i = 1; i <= WindowRateRows; ++i) {
        const bool filled = i <= shown.RateRowCount;
        m_t1[i]->setText(filled ? FormatMask(shown.RateTime[i], Mask::D1) : QString());
        m_q1[i]->setText(filled ? FormatMask(shown.RateVolume[i], Mask::D3) : QString());
    }
    for (int i = 1; i < WindowRateRows; ++i)
        m_label9[i]->setText(r.RateTime[i] == 0
                                 ? QStringLiteral("～")
                                 : FormatMask(r.RateTime[i], Mask::Whole) + QStringLiteral(" ～"));
    m_t2[0]->setText(QStringLiteral("0.00"));
    m_wl2[0]->setText(ApplyMask(box(QStringLiteral("prewl(1)"))->text(), Mask::D3));
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        const bool filled = i <= shown.RecRowCount;
        m_t2[i]->setText(filled ? FormatMask(shown.RecTime[i], Mask::D2) : QString());
        m_wl2[i]->setText(filled ? FormatMask(shown.RecLevel[i], Mask::D3) : QString());
    }
    for (int i = 0; i < WindowRecoveryRows; ++i)
        m_noUse[i]->setChecked(shown.RecIgnore[i] != 0);
}

void Hytest::newTest()
{
    if (!SavePrompt()) return;
    ClearTest();
}

void Hytest::OpenTest()
{
    DocumentState &doc = m_session.document;
    if (!SavePrompt()) return;
    OpenTestDialog(m_session, m_dialogs, this);
    if (doc.OpenCancelled == 1) {
        doc.OpenCancelled = 0;
        return;
    }
    showRecord();
    setCaptionPath(doc.DocumentPath);
    box(QStringLiteral("bvno"))->setFocus(Qt::OtherFocusReason);
    doc.Modified = 0;
}

void Hytest::saveTest()
{
    DocumentState &doc = m_session.document;
    if (!doc.DocumentPath.isEmpty()) {
        if (!SaveAtDocumentPath(m_session, m_dialogs, this, windowFill())) return;
    } else if (SaveTestDialog(m_session, m_dialogs, this, windowFill()) != SaveOutcome::Saved) {
        return; // a cancelled dialog saved nothing: the changes are still to be saved
    }
    doc.Modified = 0;
}

void Hytest::saveTestAs()
{
    DocumentState &doc = m_session.document;
    const SaveOutcome outcome = SaveTestDialog(m_session, m_dialogs, this, windowFill());
    if (!doc.DocumentPath.isEmpty()) setCaptionPath(doc.DocumentPath);
    if (outcome == SaveOutcome::Saved) doc.Modified = 0;
}

bool Hytest::prepareResultList()
{
    if (!SavePrompt()) return false;
    ClearTest();
    return true;
}

bool Hytest::prepareContinuousPrint()
{
    return SavePrompt();
}

Hytest::HeldTest Hytest::holdTest() const
{
    HeldTest held;
    held.record = m_session.test;
    held.analysis = m_session.analysis;
    held.document = m_session.document;
    held.caption = windowTitle();
    held.notes = m_notes->toPlainText();
    QWidget *form = centralWidget();
    for (QLineEdit *edit : form->findChildren<QLineEdit *>())
        held.boxes.emplace_back(edit, edit->text());
    for (QLabel *l : form->findChildren<QLabel *>())
        held.labels.emplace_back(l, l->text());
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (b->isCheckable()) held.marks.emplace_back(b, b->isChecked());
    for (QWidget *w : form->findChildren<QWidget *>())
        held.enabled.emplace_back(w, w->isEnabled());
    return held;
}

void Hytest::returnToTest(const HeldTest &held)
{
    {
        // The held record is put back whole below; the change rules must not run meanwhile.
        std::vector<QSignalBlocker> quiet;
        quiet.reserve(held.boxes.size() + held.marks.size());
        for (const auto &[edit, text] : held.boxes)
            if (edit) quiet.emplace_back(edit.data());
        for (const auto &[b, on] : held.marks)
            if (b) quiet.emplace_back(b.data());
        m_notesReplacing = true;
        // Only what the run changed is set again, so the other boxes keep their caret and selection.
        for (const auto &[edit, text] : held.boxes)
            if (edit && edit->text() != text) edit->setText(text);
        for (const auto &[l, text] : held.labels)
            if (l && l->text() != text) l->setText(text);
        for (const auto &[b, on] : held.marks)
            if (b && b->isChecked() != on) b->setChecked(on);
        for (const auto &[w, on] : held.enabled)
            if (w && w->isEnabled() != on) w->setEnabled(on);
        if (m_notes->toPlainText() != held.notes) m_notes->setPlainText(held.notes);
        m_notesReplacing = false;
    }
    m_session.test = held.record;
    m_session.analysis = held.analysis;
    m_session.document = held.document;
    setWindowTitle(held.caption);
}

void Hytest::closeEvent(QCloseEvent *event)
{
    if (m_shutDown) {
        event->accept();
        return;
    }
    if (!SavePrompt() || m_session.document.PromptAnswer == 2) {
        event->ignore();
        return;
    }
    m_shutDown = true;
    event->accept();
    emit shutDown();
}
