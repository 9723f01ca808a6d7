// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/hytest.h"

#include "core/numbers.h"
#include "core/testfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/inputmethod.h"
#include "ui/main/navigation.h"
#include "ui/main/toolbaricons.h"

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
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int NumberBoxWidth = 84;

QLabel *label(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// A change of focus within the window; focus lost to the menu bar, a popup or another window (and
// coming back from there) is no leaving and no entering.
bool realFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// A menu entry: the command it runs, its control name and caption, and its toolbar button (the key
// names the button and its icon; no button when the key is empty).
struct CommandEntry
{
    QAction *Hytest::Commands::*command;
    const char *name;
    QString caption;
    bool separatorAfter;
    QString key;
    QString tooltip;
    bool buttonSeparatorAfter;
};

struct CommandMenu
{
    const char *name;
    QString caption;
    std::vector<CommandEntry> entries;
};

// The menus and their entries, in the order they stand; the toolbar's buttons in the same order.
const std::vector<CommandMenu> &commandMenus()
{
    using C = Hytest::Commands;
    static const std::vector<CommandMenu> menus = {
        {"mnuFile",
         QStringLiteral("ファイル(&F)"),
         {{&C::newTest, "mnuNew", QStringLiteral("新規作成(&N)"), true, QStringLiteral("新規作成"),
           QStringLiteral("[ファイル]-[新規作成]"), false},
          {&C::open, "mnuOpen", QStringLiteral("開く(&O)"), false, QStringLiteral("開く"),
           QStringLiteral("[ファイル]-[開く]"), false},
          {&C::saveAs, "mnuSaveAs", QStringLiteral("名前を付けて保存(&A)"), false, QStringLiteral("保存"),
           QStringLiteral("[ファイル]-[保存]"), false},
          {&C::save, "mnuSave", QStringLiteral("上書保存(&S)"), true, QStringLiteral("上書保存"),
           QStringLiteral("[ファイル]-[上書保存]"), true},
          {&C::logger, "mnuLogger", QStringLiteral("ロガーデータ取込(&L)…"), true, {}, {}, false},
          {&C::quit, "mnuEnd", QStringLiteral("終了(&Q)"), false, {}, {}, false}}},
        {"mnuPrint",
         QStringLiteral("印刷(&P)"),
         {{&C::dataSheet, "mnuDSheet", QStringLiteral("データシート(&D)"), true,
           QStringLiteral("データシート"), QStringLiteral("[印刷]-[データシート]"), false},
          {&C::resultList, "mnuDList", QStringLiteral("一覧表(&L)"), false, QStringLiteral("一覧表"),
           QStringLiteral("[印刷]-[一覧表]"), false},
          {&C::continuousPrint, "mnuContPr", QStringLiteral("連続印刷(&C)"), true, QStringLiteral("連続印刷"),
           QStringLiteral("[印刷]-[連続印刷]"), true},
          {&C::printerSettings, "mnuPrSet", QStringLiteral("プリンタ設定(&S)"), false,
           QStringLiteral("プリンタ設定"), QStringLiteral("[印刷]-[プリンタ設定]"), false}}},
        {"mnuOption",
         QStringLiteral("オプション(&O)"),
         {{&C::options, "mnuOpSet", QStringLiteral("設定(&S)"), true, {}, {}, false},
          {&C::details, "mnuDetails", QStringLiteral("解析の詳細(&D)"), false, {}, {}, false}}},
        {"mnuHelp",
         QStringLiteral("ヘルプ(&H)"),
         {{&C::readme, "mnuReadme", QStringLiteral("使用方法(&R)"), false, {}, {}, false},
          {&C::about, "mnuAbout", QStringLiteral("バージョン情報(&V)"), false, {}, {}, false}}},
    };
    return menus;
}

} // namespace

Hytest::Hytest(Session &session, EntryForm &form, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_form(form), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Hytest"));
    setWindowTitle(MainCaption);
    buildForm();
    buildMenus();
    showForm();
    connectForm();
    connectCommands();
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
    // A box shows a text of any length whole (a line edit keeps 32767 characters unless told), so that a
    // long survey name opened from a file goes back into the record and the file as it came.
    edit->setMaxLength(std::numeric_limits<int>::max());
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
    heading->addLayout(buildIdentityBoxes(), 1);
    heading->addLayout(buildOptionButtons());
    page->addLayout(heading);

    // Rate rows and notes on the left, the recovery rows on the right.
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->addWidget(buildRateTable());
    buildNotes(left);
    left->addStretch(1);
    body->addLayout(left, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(buildRecoveryTable());
    right->addStretch(1);
    body->addLayout(right, 0);
    body->addStretch(1);
    page->addLayout(body);

    page->addStretch(1);
    m_ownerLine = new QLabel;
    m_ownerLine->setObjectName(QStringLiteral("LblOwner"));
    m_ownerLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->addWidget(m_ownerLine);

    setFormTabOrder();
}

QLayout *Hytest::buildIdentityBoxes()
{
    auto *ids = new QGridLayout;
    ids->setHorizontalSpacing(6);
    ids->setVerticalSpacing(6);
    QLineEdit *surveyName = makeBox(QStringLiteral("TxtKenmei"), false, 0);
    surveyName->setMinimumWidth(380);
    QLineEdit *borehole = makeBox(QStringLiteral("bvno"), false, 150);
    QLineEdit *depthTop = makeBox(QStringLiteral("dept(0)"), true, NumberBoxWidth);
    QLineEdit *depthBottom = makeBox(QStringLiteral("dept(1)"), true, NumberBoxWidth);
    QLineEdit *levelBefore = makeBox(QStringLiteral("prewl(0)"), true, NumberBoxWidth);
    QLineEdit *stableLevel = makeBox(QStringLiteral("prewl(1)"), true, NumberBoxWidth);
    const auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *r = new QHBoxLayout;
        r->setSpacing(4);
        for (QWidget *w : widgets)
            r->addWidget(w);
        r->addStretch(1);
        return r;
    };
    ids->addWidget(label(QStringLiteral("調査名(&G)"), surveyName), 0, 0);
    auto *first = new QHBoxLayout;
    first->addWidget(surveyName, 1);
    first->addSpacing(12);
    first->addWidget(label(QStringLiteral("ボーリング番号(&B)"), borehole));
    first->addWidget(borehole);
    ids->addLayout(first, 0, 1);
    ids->addWidget(label(QStringLiteral("試験深度(&S)"), depthTop), 1, 0);
    ids->addLayout(row({label(QStringLiteral("GL-")), depthTop, label(QStringLiteral("ｍ　　　～")),
                        label(QStringLiteral("GL-")), depthBottom, label(QStringLiteral("ｍ"))}),
                   1, 1);
    ids->addWidget(label(QStringLiteral("試験前水位(&V)"), levelBefore), 2, 0);
    ids->addLayout(row({label(QStringLiteral("GL-")), levelBefore,
                        label(QStringLiteral("ｍ　　　　試験中安定水位(&E)"), stableLevel),
                        label(QStringLiteral("GL-")), stableLevel, label(QStringLiteral("ｍ"))}),
                   2, 1);
    return ids;
}

QLayout *Hytest::buildOptionButtons()
{
    auto *options = new QGridLayout;
    options->setHorizontalSpacing(12);
    options->setVerticalSpacing(6);
    m_testKindButtons[0] = new QRadioButton(QStringLiteral("揚水試験(&Y)"));
    m_testKindButtons[0]->setObjectName(QStringLiteral("Option1"));
    m_testKindButtons[1] = new QRadioButton(QStringLiteral("注水試験(&U)"));
    m_testKindButtons[1]->setObjectName(QStringLiteral("Option2"));
    auto *kind = new QWidget; // its own group of option buttons
    auto *kindRow = new QHBoxLayout(kind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(m_testKindButtons[0]);
    kindRow->addWidget(m_testKindButtons[1]);
    options->addWidget(kind, 0, 0);

    auto *method = new QGroupBox(QStringLiteral("計算法"));
    auto *methodRow = new QHBoxLayout(method);
    methodRow->setContentsMargins(8, 2, 8, 4);
    m_methodButtons[0] = new QRadioButton(QStringLiteral("回復式(&K)"));
    m_methodButtons[0]->setObjectName(QStringLiteral("OptSiki(0)"));
    m_methodButtons[1] = new QRadioButton(QStringLiteral("簡易Jacob(&J)"));
    m_methodButtons[1]->setObjectName(QStringLiteral("OptSiki(1)"));
    methodRow->addWidget(m_methodButtons[0]);
    methodRow->addWidget(m_methodButtons[1]);
    options->addWidget(method, 0, 1, 2, 1);

    QLineEdit *fitPoints = makeBox(QStringLiteral("TxtKinji"), true, 48);
    m_fitPointsLabel = label(QStringLiteral("近似点数(&N)"), fitPoints);
    m_fitPointsLabel->setObjectName(QStringLiteral("Label10"));
    m_analysisImpossible = new QCheckBox(QStringLiteral("解析不能(&X)"));
    m_analysisImpossible->setObjectName(QStringLiteral("Check1"));
    auto *fit = new QHBoxLayout;
    fit->addWidget(m_fitPointsLabel);
    fit->addWidget(fitPoints);
    fit->addSpacing(12);
    fit->addWidget(m_analysisImpossible);
    fit->addStretch();
    options->addLayout(fit, 2, 0);
    m_keepDeltaS = new QCheckBox(QStringLiteral("ΔS'をグラフ内に収める(&A)"));
    m_keepDeltaS->setObjectName(QStringLiteral("ChkdSadjust"));
    options->addWidget(m_keepDeltaS, 2, 1);
    return options;
}

QWidget *Hytest::buildRateTable()
{
    auto *rates = new QGroupBox(QStringLiteral("揚（注）水量(&Q)"));
    auto *grid = new QGridLayout(rates);
    grid->setVerticalSpacing(8);
    grid->addWidget(label(QStringLiteral("時間（分）　　　水量（㍑）")), 0, 1, 1, 2, Qt::AlignCenter);
    for (int i = 1; i <= WindowRateRows; ++i) {
        auto *start = new QLabel(i == 1 ? QStringLiteral("0 ～") : QStringLiteral("　～"));
        start->setObjectName(ControlName("Label9", i - 1));
        start->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        start->setMinimumWidth(44);
        m_rateStartLabels[i - 1] = start;
        m_rateTimeBoxes[i] = makeBox(ControlName("t1", i), true, NumberBoxWidth);
        m_rateVolumeBoxes[i] = makeBox(ControlName("q1", i), true, NumberBoxWidth);
        grid->addWidget(start, i, 0);
        grid->addWidget(m_rateTimeBoxes[i], i, 1);
        grid->addWidget(m_rateVolumeBoxes[i], i, 2);
    }
    return rates;
}

void Hytest::buildNotes(QVBoxLayout *column)
{
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("TxtKiji"));
    // The face that stands for the Windows face, named as it is installed: asking for the Windows
    // name costs the start-up a search of every installed face.
    m_notes->setFont(QFont(QFont::substitute(QStringLiteral("ＭＳ ゴシック")), 9));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setTabChangesFocus(true);
    m_notes->installEventFilter(this);
    SetInputMethodOn(m_notes, false);
    // Room for five lines of 21 full-width characters.
    const QFontMetrics fm(m_notes->font());
    m_notes->setMinimumWidth(fm.horizontalAdvance(QString(21, QChar(0x3000))) + 40);
    m_notes->setFixedHeight(fm.lineSpacing() * 6 + 16);
    column->addWidget(label(QStringLiteral("記事(全角21文字×5行)(&M)"), m_notes));
    column->addWidget(m_notes);
}

QWidget *Hytest::buildRecoveryTable()
{
    // Three columns of ten rows.
    auto *recovery = new QGroupBox(QStringLiteral("回復水位(&W)"));
    auto *grid = new QGridLayout(recovery);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(4);
    constexpr int columnWidth = 5; // number, time, level, ignore, gap
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(label(QStringLiteral("時間（分）　水位（ｍ） 　無視")), 0, c * columnWidth + 1, 1, 3,
                        Qt::AlignLeft);
        if (c < 2) grid->setColumnMinimumWidth(c * columnWidth + 4, 24);
    }
    for (int i = 0; i < WindowRecoveryRows; ++i) {
        const int col = (i / 10) * columnWidth, row = i % 10 + 1;
        auto *number = new QLabel(QString::number(i + 1));
        number->setObjectName(ControlName("Label14", i));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_recoveryTimeBoxes[i] = makeBox(ControlName("t2", i), true, NumberBoxWidth);
        m_recoveryLevelBoxes[i] = makeBox(ControlName("wl2", i), true, NumberBoxWidth);
        m_ignoreMarks[i] = new QCheckBox;
        m_ignoreMarks[i]->setObjectName(ControlName("ChkNoUse", i));
        grid->addWidget(number, row, col);
        grid->addWidget(m_recoveryTimeBoxes[i], row, col + 1);
        grid->addWidget(m_recoveryLevelBoxes[i], row, col + 2);
        grid->addWidget(m_ignoreMarks[i], row, col + 3, Qt::AlignCenter);
    }
    auto *note = label(QStringLiteral("（↑解析に使用しないとき ON）"));
    note->setAlignment(Qt::AlignRight);
    grid->addWidget(note, 11, 0, 1, 3 * columnWidth - 1, Qt::AlignRight);
    grid->addLayout(buildRowButtons(), 12, 0, 1, 3 * columnWidth - 1);
    return recovery;
}

QLayout *Hytest::buildRowButtons()
{
    auto *buttons = new QHBoxLayout;
    m_presetTimesButton = new QPushButton(QStringLiteral("規定時間(&T)"));
    m_presetTimesButton->setObjectName(QStringLiteral("CmdDefTm"));
    m_insertRowButton = new QPushButton(QStringLiteral("挿入(&I)"));
    m_insertRowButton->setObjectName(QStringLiteral("CmdRowIns"));
    m_deleteRowButton = new QPushButton(QStringLiteral("削除(&D)"));
    m_deleteRowButton->setObjectName(QStringLiteral("CmdRowDel"));
    for (QPushButton *b : {m_presetTimesButton, m_insertRowButton, m_deleteRowButton}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }
    buttons->addWidget(m_presetTimesButton);
    buttons->addStretch();
    buttons->addWidget(m_insertRowButton);
    buttons->addWidget(m_deleteRowButton);
    return buttons;
}

void Hytest::setFormTabOrder()
{
    // As the paper form reads.
    QList<QWidget *> order;
    for (const char *name : {"TxtKenmei", "bvno", "dept(0)", "dept(1)", "prewl(0)", "prewl(1)"})
        order << box(QLatin1String(name));
    order << m_testKindButtons[0] << m_testKindButtons[1] << m_methodButtons[0] << m_methodButtons[1]
          << m_keepDeltaS << box(QStringLiteral("TxtKinji")) << m_analysisImpossible;
    for (int i = 1; i <= WindowRateRows; ++i)
        order << m_rateTimeBoxes[i] << m_rateVolumeBoxes[i];
    for (int i = 0; i < WindowRecoveryRows; ++i)
        order << m_recoveryTimeBoxes[i] << m_recoveryLevelBoxes[i] << m_ignoreMarks[i];
    order << m_presetTimesButton << m_insertRowButton << m_deleteRowButton << m_notes;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Hytest::buildMenus()
{
    for (const CommandMenu &m : commandMenus()) {
        QMenu *menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(QLatin1String(m.name));
        for (const CommandEntry &e : m.entries) {
            QAction *action = menu->addAction(e.caption);
            action->setObjectName(QLatin1String(e.name));
            if (!e.key.isEmpty()) action->setIcon(ToolbarIcon(e.key));
            m_commands.*e.command = action;
            if (e.separatorAfter) menu->addSeparator();
        }
    }

    // The toolbar's eight buttons, identified by their keys, each running its menu entry.
    auto *toolbar = addToolBar(QStringLiteral("Toolbar1"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    for (const CommandMenu &m : commandMenus())
        for (const CommandEntry &e : m.entries) {
            if (e.key.isEmpty()) continue;
            QAction *entry = m_commands.*e.command;
            auto *button = toolbar->addAction(entry->icon(), e.key);
            button->setObjectName(e.key);
            button->setToolTip(e.tooltip);
            connect(button, &QAction::triggered, entry, &QAction::trigger);
            if (e.buttonSeparatorAfter) toolbar->addSeparator();
        }
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar stays: no menu over the bars to hide it.
    toolbar->toggleViewAction()->setVisible(false);
}

void Hytest::connectCommands()
{
    connect(m_commands.newTest, &QAction::triggered, this, &Hytest::newTest);
    connect(m_commands.open, &QAction::triggered, this, &Hytest::openTest);
    connect(m_commands.saveAs, &QAction::triggered, this, &Hytest::saveTestAs);
    connect(m_commands.save, &QAction::triggered, this, &Hytest::saveTest);
    connect(m_commands.quit, &QAction::triggered, this, &QWidget::close);
}

QList<QAction *> Hytest::Commands::all() const
{
    QList<QAction *> actions;
    for (const CommandMenu &m : commandMenus())
        for (const CommandEntry &e : m.entries)
            actions << this->*e.command;
    return actions;
}

QAction *Hytest::command(const QString &name) const
{
    for (QAction *action : m_commands.all())
        if (action->objectName() == name) return action;
    return nullptr;
}

QAbstractButton *Hytest::mark(const EntryKey &key) const
{
    switch (key.field) {
    case EntryField::Ignore:
        return m_ignoreMarks[static_cast<size_t>(key.row)];
    case EntryField::TestKind:
        return m_testKindButtons[static_cast<size_t>(key.row)];
    case EntryField::Method:
        return m_methodButtons[static_cast<size_t>(key.row)];
    case EntryField::AnalysisImpossible:
        return m_analysisImpossible;
    default:
        return nullptr;
    }
}

void Hytest::connectForm()
{
    // Widgets to the form: every forward is guarded by equality, and the form tells only real
    // changes, so nothing goes round in a loop.
    for (QLineEdit *edit : std::as_const(m_boxes)) {
        const auto key = EntryKeyOfControl(edit->objectName());
        if (!key) continue;
        connect(edit, &QLineEdit::textChanged, this, [this, edit, key = *key](const QString &t) {
            if (t != m_form.text(key)) m_form.setText(key, t);
            // The form keeps what the test file can carry ("”" for a double quote): show that.
            if (edit->text() != m_form.text(key)) showText(key, m_form.text(key));
        });
    }
    connect(m_notes, &QPlainTextEdit::textChanged, this, &Hytest::notesChanged);
    for (int i = 0; i < WindowRecoveryRows; ++i)
        connect(m_ignoreMarks[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (on != m_form.ignored(i)) m_form.setIgnored(i, on);
        });
    connect(m_analysisImpossible, &QCheckBox::toggled, this, [this](bool on) {
        if (on != m_form.analysisImpossible()) m_form.setAnalysisImpossible(on);
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_testKindButtons[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && m_form.testKind() != i) m_form.setTestKind(i);
        });
        connect(m_methodButtons[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && m_form.method() != i) m_form.setMethod(i);
        });
    }
    connect(m_keepDeltaS, &QCheckBox::toggled, this, [this](bool on) {
        m_session.settings.KeepDeltaSInGraph = on ? 1 : 0;
        emit testEdited(); // the graph's scale follows the option
    });
    connect(m_presetTimesButton, &QPushButton::clicked, this, &Hytest::defaultTimes);
    connect(m_insertRowButton, &QPushButton::clicked, this, &Hytest::insertRow);
    connect(m_deleteRowButton, &QPushButton::clicked, this, &Hytest::deleteRow);

    // The form to the widgets.
    connect(&m_form, &EntryForm::textChanged, this, &Hytest::showText);
    connect(&m_form, &EntryForm::checkedChanged, this, &Hytest::showChecked);
    connect(&m_form, &EntryForm::startLabelChanged, this,
            [this](int i, const QString &text) { m_rateStartLabels[static_cast<size_t>(i)]->setText(text); });
    connect(&m_form, &EntryForm::fitPointsEnabledChanged, this, &Hytest::showFitPointsEnabled);
    connect(&m_form, &EntryForm::rowButtonsEnabledChanged, this, &Hytest::showRowButtons);
    connect(&m_form, &EntryForm::edited, this, &Hytest::testEdited);
}

void Hytest::showForm()
{
    for (QLineEdit *edit : std::as_const(m_boxes))
        if (const auto key = EntryKeyOfControl(edit->objectName())) showText(*key, m_form.text(*key));
    showText({EntryField::Notes, 0}, m_form.text(EntryKey{EntryField::Notes, 0}));
    for (EntryField f :
         {EntryField::Ignore, EntryField::TestKind, EntryField::Method, EntryField::AnalysisImpossible})
        for (int i = 0; i < WindowRecoveryRows; ++i)
            if (const EntryKey key{f, i}; key.isValid()) showChecked(key, m_form.isChecked(key));
    for (int i = 0; i < WindowRateRows; ++i)
        if (m_rateStartLabels[static_cast<size_t>(i)]->text() != m_form.startLabel(i))
            m_rateStartLabels[static_cast<size_t>(i)]->setText(m_form.startLabel(i));
    showFitPointsEnabled(m_form.fitPointsEnabled());
    showRowButtons(m_form.rowButtonsEnabled());
}

void Hytest::showText(const EntryKey &key, const QString &text)
{
    if (key.field == EntryField::Notes) {
        if (m_notes->toPlainText() == text) return;
        m_notesReplacing = true;
        m_notes->setPlainText(text);
        m_notesReplacing = false;
        return;
    }
    QLineEdit *edit = box(EntryControlName(key));
    if (!edit || edit->text() == text) return;
    // A box being typed in keeps its caret where it was.
    const int pos = edit->cursorPosition();
    edit->setText(text);
    if (edit->hasFocus()) edit->setCursorPosition(std::min(pos, static_cast<int>(text.size())));
}

void Hytest::showChecked(const EntryKey &key, bool on)
{
    QAbstractButton *b = mark(key);
    if (b && b->isChecked() != on) b->setChecked(on);
}

void Hytest::showFitPointsEnabled(bool enabled)
{
    box(QStringLiteral("TxtKinji"))->setEnabled(enabled);
    m_fitPointsLabel->setEnabled(enabled);
}

void Hytest::showRowButtons(bool enabled)
{
    m_insertRowButton->setEnabled(enabled);
    m_deleteRowButton->setEnabled(enabled);
}

void Hytest::notesChanged()
{
    if (m_notesReplacing) return;
    QTextDocument *doc = m_notes->document();
    if (m_notes->toPlainText().contains(QLatin1Char('"'))) {
        // The test file cannot carry a double quote: it becomes "”" in place, the caret staying.
        m_notesReplacing = true;
        QTextCursor found = doc->find(QStringLiteral("\""));
        while (!found.isNull()) {
            found.insertText(QStringLiteral("”"));
            found = doc->find(QStringLiteral("\""), found);
        }
        m_notesReplacing = false;
    }
    const EntryKey notes{EntryField::Notes, 0};
    if (m_notes->toPlainText() != m_form.text(notes)) m_form.setText(notes, m_notes->toPlainText());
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
                m_form.enter({EntryField::Notes, 0});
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
            if (realFocusChange(static_cast<QFocusEvent *>(event)->reason()))
                if (const auto key = EntryKeyOfControl(edit->objectName())) m_form.leave(*key);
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
    if (!realFocusChange(reason) && box == m_lastEntered) return false;
    m_lastEntered = box;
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
    if (const auto key = EntryKeyOfControl(edit->objectName())) m_form.enter(*key);
}

bool Hytest::boxKey(QLineEdit *edit, QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    MoveKey move = MoveKey::Enter;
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
    if (move == MoveKey::Enter && EnterProposesNextRateTime(name))
        m_form.proposeNextRateTime(static_cast<int>(
            std::find(m_rateVolumeBoxes.begin(), m_rateVolumeBoxes.end(), edit) - m_rateVolumeBoxes.begin()));
    QWidget *next = target == QLatin1String("TxtKiji") ? static_cast<QWidget *>(m_notes) : box(target);
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

void Hytest::defaultTimes()
{
    m_form.presetRecoveryTimes();
    m_recoveryLevelBoxes[1]->setFocus(Qt::OtherFocusReason);
}

void Hytest::fillRecoveryReadings(const RecoveryImport &import)
{
    m_form.fillRecoveryReadings(import);
}

void Hytest::insertRow()
{
    if (!m_form.insertRecoveryRow())
        m_dialogs.message(this, QMessageBox::Information, MainCaption, LastRecoveryRowFullText,
                          QMessageBox::Ok);
    m_recoveryTimeBoxes[static_cast<size_t>(m_form.currentRecoveryRow())]->setFocus(Qt::OtherFocusReason);
}

void Hytest::deleteRow()
{
    m_form.deleteRecoveryRow();
    m_recoveryTimeBoxes[static_cast<size_t>(m_form.currentRecoveryRow())]->setFocus(Qt::OtherFocusReason);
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
    m_form.showStartUp();
    setCaptionNew();
    m_keepDeltaS->setChecked(m_session.settings.keepsDeltaSInGraph());
    m_ownerLine->setText(m_session.OwnerLine);
    m_session.document.Modified = false;
}

bool Hytest::savePrompt()
{
    DocumentState &doc = m_session.document;
    if (!doc.Modified) {
        doc.PromptAnswer = SavePromptAnswer::NothingToAsk;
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
        doc.PromptAnswer = SavePromptAnswer::Yes;
        if (!doc.DocumentPath.isEmpty()) {
            if (!SaveAtDocumentPath(m_session, m_dialogs, this, windowFill())) return false;
        } else {
            const SaveOutcome saved = SaveTestDialog(m_session, m_dialogs, this, windowFill());
            doc.PromptPath = doc.DocumentPath;
            if (saved != SaveOutcome::Saved) doc.PromptAnswer = SavePromptAnswer::Cancel;
        }
        return true;
    }
    if (answer == QMessageBox::No) {
        doc.PromptAnswer = SavePromptAnswer::No;
        return true;
    }
    doc.PromptAnswer = SavePromptAnswer::Cancel;
    return false;
}

void Hytest::clearTest()
{
    DocumentState &doc = m_session.document;
    setCaptionNew();
    doc.DocumentPath.clear();
    doc.CurrentFilePath.clear();
    doc.PromptPath.clear(); // the prompt is about the new test now, not the file shown before
    m_form.clearTest();
    box(QStringLiteral("dept(0)"))->setFocus(Qt::OtherFocusReason);
    doc.Modified = false;
}

void Hytest::showRecord()
{
    m_form.showRecord();
}

void Hytest::newTest()
{
    if (!savePrompt()) return;
    clearTest();
}

void Hytest::openTest()
{
    if (!savePrompt()) return;
    OpenTestDialog(m_session, m_dialogs, this);
    showOpenedTest();
}

void Hytest::openTestFile(const QString &path)
{
    OpenTestFile(m_session, m_dialogs, this, path);
    showOpenedTest();
}

void Hytest::showOpenedTest()
{
    DocumentState &doc = m_session.document;
    if (doc.OpenCancelled) {
        doc.OpenCancelled = false;
        return;
    }
    const QString leftOut = RowsLeftOutOfFormText(m_session.test);
    showRecord();
    setCaptionPath(doc.DocumentPath);
    box(QStringLiteral("bvno"))->setFocus(Qt::OtherFocusReason);
    doc.Modified = false;
    if (!leftOut.isEmpty())
        m_dialogs.message(this, QMessageBox::Information, MainCaption, leftOut, QMessageBox::Ok);
}

void Hytest::saveTest()
{
    DocumentState &doc = m_session.document;
    if (!doc.DocumentPath.isEmpty()) {
        if (!SaveAtDocumentPath(m_session, m_dialogs, this, windowFill())) return;
    } else if (SaveTestDialog(m_session, m_dialogs, this, windowFill()) != SaveOutcome::Saved) {
        return; // a cancelled dialog saved nothing: the changes are still to be saved
    }
    doc.Modified = false;
}

void Hytest::saveTestAs()
{
    DocumentState &doc = m_session.document;
    const SaveOutcome outcome = SaveTestDialog(m_session, m_dialogs, this, windowFill());
    if (!doc.DocumentPath.isEmpty()) setCaptionPath(doc.DocumentPath);
    if (outcome == SaveOutcome::Saved) doc.Modified = false;
}

bool Hytest::prepareResultList()
{
    if (!savePrompt()) return false;
    clearTest();
    return true;
}

bool Hytest::prepareContinuousPrint()
{
    return savePrompt();
}

Hytest::HeldTest Hytest::holdTest() const
{
    HeldTest held;
    held.form = m_form.state();
    held.record = m_session.test;
    held.analysis = m_session.analysis;
    held.document = m_session.document;
    held.caption = windowTitle();
    held.keepDeltaS = m_keepDeltaS->isChecked();
    return held;
}

void Hytest::returnToTest(const HeldTest &held)
{
    // The form tells the boxes what it puts back; they forward nothing the form holds already, so no
    // change rule runs, and the record is put back whole below.
    m_form.restore(held.form);
    showForm();
    m_keepDeltaS->setChecked(held.keepDeltaS);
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
    if (!savePrompt() || m_session.document.PromptAnswer == SavePromptAnswer::Cancel) {
        event->ignore();
        return;
    }
    m_shutDown = true;
    event->accept();
    emit shutDown();
}
