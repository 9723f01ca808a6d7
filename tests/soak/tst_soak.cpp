// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: the whole program's windows driven headless with random keys, clicks and commands for a
// bounded time. Every test file saved on the way must read back to what the main window showed when it
// was saved. HYTRACE_SOAK_SECONDS sets the run length (10 s by default), HYTRACE_SOAK_SEED the seed
// (printed at the start, so a failing run can be replayed), HYTRACE_SOAK_STEP_SECONDS the longest one
// step may take before the run is stopped as hung (20 s by default). HYTRACE_SOAK_TRACE=1 prints every
// step.
#include "app/hytraceapp.h"
#include "batch/contprint.h"
#include "batch/contprintrun.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "list/ichiranhyo.h"
#include "list/resultlist.h"
#include "settings/printerlayer.h"
#include "sheet/frmview.h"
#include "strata/frmclm.h"
#include "strata/stratumfile.h"
#include "ui/common/dialogs.h"
#include "ui/main/hytest.h"
#include "ui/main/navigation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Stops the process when one step runs longer than the limit: a hang must fail the run, not stall it.
class Watchdog
{
public:
    Watchdog(int limitSeconds, unsigned seed) : m_limitMs(limitSeconds * 1000LL), m_seed(seed)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const qint64 started = m_started.load();
                if (started && nowMs() - started > m_limitMs) {
                    std::fprintf(stderr, "soak: step %d (%s) did not end within %lld s; seed %u\n",
                                 m_step.load(), m_name.load(), m_limitMs / 1000, m_seed);
                    std::fflush(stderr);
                    std::abort();
                }
            }
        });
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    void begin(int step, const char *name)
    {
        m_step = step;
        m_name = name;
        m_started = nowMs();
    }
    void end() { m_started = 0; }

private:
    qint64 m_limitMs;
    unsigned m_seed;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_started{0};
    std::atomic<int> m_step{0};
    std::atomic<const char *> m_name{""};
    std::thread m_thread;
};

// The file dialogs answer with paths in the run's folder (or are cancelled); message boxes with a random
// one of the buttons they offer.
class SoakDialogs final : public Dialogs
{
public:
    SoakDialogs(std::mt19937 &rng, QString folder) : m_rng(rng), m_folder(std::move(folder)) {}

    bool closing = false; // the last close: answer No to the save prompt

    std::optional<QString> askOpenFileName(QWidget *, const QString &, const QString &,
                                           const QStringList &filters) override
    {
        if (chance(10)) return std::nullopt;
        const QString ext = extension(filters);
        const QStringList existing =
            QDir(folderFor(ext)).entryList({QStringLiteral("*.") + ext}, QDir::Files, QDir::Name);
        if (existing.isEmpty() || chance(8))
            return lastOpened = folderFor(ext) + QStringLiteral("/missing.") + ext;
        return lastOpened = folderFor(ext) + QLatin1Char('/') + existing[pick(existing.size())];
    }
    std::optional<QString> askSaveFileName(QWidget *, const QString &, const QString &,
                                           const QStringList &filters) override
    {
        if (chance(10)) return std::nullopt;
        const QString ext = extension(filters);
        return folderFor(ext) + QStringLiteral("/S%1.").arg(pick(6)) + ext;
    }
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        ++messages;
        if (closing && buttons.testFlag(QMessageBox::No)) return QMessageBox::No;
        QList<QMessageBox::StandardButton> offered;
        for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
            if (buttons & bit) offered << QMessageBox::StandardButton(bit);
        if (offered.isEmpty()) return QMessageBox::NoButton;
        return offered[pick(static_cast<int>(offered.size()))];
    }

    QString folderFor(const QString &ext) const
    {
        return m_folder + (ext.compare(QLatin1String("HYT"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("/hyt")
                               : QStringLiteral("/other"));
    }
    int messages = 0;
    QString lastOpened; // the path the last open dialog chose

private:
    static QString extension(const QStringList &filters)
    {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        const auto m = pattern.match(filters.value(0));
        return m.hasMatch() ? m.captured(1) : QStringLiteral("TXT");
    }
    bool chance(int percent) { return int(m_rng() % 100) < percent; }
    int pick(int n) { return int(m_rng() % unsigned(n)); }

    std::mt19937 &m_rng;
    QString m_folder;
};

// What the main window shows: the texts of its boxes and the states of its buttons.
struct Shown
{
    QMap<QString, QString> texts;
    QMap<QString, bool> checked;
    QString notes;
};

// What the stratum editor shows: its page and the depth and name of the page's ten rows.
struct ShownStrata
{
    bool open = false;
    int page = 0;
    std::array<QString, 10> depth, name;
};

} // namespace

// Types text key by key; characters beyond ASCII come as key events carrying their text, as an input
// method delivers them.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void soak();

private:
    std::mt19937 rng;
    QTemporaryDir dir;
    std::unique_ptr<HytraceApp> app;
    SoakDialogs *dialogs = nullptr;
    QMap<QString, int> counts;

    bool chance(int percent) { return int(rng() % 100) < percent; }
    int pick(int n) { return int(rng() % unsigned(n)); }
    template <class T> T *find(QWidget *in, const QString &name)
    {
        return in ? in->findChild<T *>(name) : nullptr;
    }
    Hytest &main() { return app->mainWindow(); }
    template <class T> T *topLevel(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && t->objectName() == name) return t;
        return nullptr;
    }

    bool tracing = qEnvironmentVariableIsSet("HYTRACE_SOAK_TRACE");
    void trace(const QString &what)
    {
        if (tracing) std::printf("  %s\n", qPrintable(what));
    }
    QString randomText();
    void activate(QWidget *w);
    void click(QWidget *w);
    void type(QWidget *box);
    void randomKeys(QWidget *w);
    void command(const char *name);

    Shown shownNow();
    ShownStrata shownStrata();
    QMap<QString, QByteArray> savedFiles(const QString &folder);
    // start: the record the file is read into (an older file keeps some of its fields); opened: the
    // window shows the file as the open command does (fit points 0 as 4).
    void verifySaved(const QString &path, const Shown &shown, const TestRecord &start = TestRecord(),
                     bool opened = false);
    void verifyStratumFile(const QString &path, const ShownStrata &shown);

    void stepMainWindow();
    void stepListWindow(IchiranHyo *list);
    void stepStrataEditor(FrmClm *editor);
    void stepContPrint(ContPrint *window);
    void stepPreview(QWidget *preview);
    void closeEverything();
};

QString TestSoak::randomText()
{
    static const QStringList pieces = {
        QStringLiteral("0"),     QStringLiteral("1"),    QStringLiteral("2"),    QStringLiteral("3"),
        QStringLiteral("5"),     QStringLiteral("7"),    QStringLiteral("9"),    QStringLiteral("."),
        QStringLiteral("-"),     QStringLiteral("12.5"), QStringLiteral("0.25"), QStringLiteral("100"),
        QStringLiteral("a"),     QStringLiteral(" "),    QStringLiteral(","),    QStringLiteral("\""),
        QStringLiteral("e"),     QStringLiteral("１"),   QStringLiteral("地層"), QStringLiteral("B-"),
        QStringLiteral("99999"), QStringLiteral("1e3"),  QStringLiteral("+")};
    QString text;
    for (int n = pick(6); n > 0; --n)
        text += pieces[pick(static_cast<int>(pieces.size()))];
    return text;
}

void TestSoak::activate(QWidget *w)
{
    QWidget *window = w->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

void TestSoak::click(QWidget *w)
{
    if (!w || !w->isVisible() || !w->isEnabled()) return;
    activate(w);
    trace(QStringLiteral("click %1").arg(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void TestSoak::type(QWidget *box)
{
    if (!box || !box->isVisible() || !box->isEnabled()) return;
    click(box);
    if (!box->hasFocus()) box->setFocus(Qt::MouseFocusReason);
    if (chance(40)) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (int n = pick(3); n > 0; --n)
        QTest::keyClick(box, Qt::Key_Backspace);
    const QString text = randomText();
    trace(QStringLiteral("type \"%1\"").arg(text));
    typeText(box, text);
    if (chance(50)) randomKeys(box);
}

void TestSoak::randomKeys(QWidget *w)
{
    static const Qt::Key keys[] = {Qt::Key_Return,    Qt::Key_Enter,   Qt::Key_Up,   Qt::Key_Down,
                                   Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right,
                                   Qt::Key_Backspace, Qt::Key_Home};
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    if (target->window() != w->window()) target = w;
    for (int n = 1 + pick(3); n > 0; --n) {
        const Qt::Key key = keys[pick(int(std::size(keys)))];
        trace(QStringLiteral("key %1 on %2").arg(int(key), 0, 16).arg(target->objectName()));
        QTest::keyClick(target, key);
    }
}

void TestSoak::command(const char *name)
{
    ++counts[QLatin1String(name)];
    trace(QStringLiteral("command %1").arg(QLatin1String(name)));
    activate(&main());
    main().command(QLatin1String(name))->trigger();
}

Shown TestSoak::shownNow()
{
    Shown s;
    for (QLineEdit *e : main().findChildren<QLineEdit *>())
        if (!e->objectName().isEmpty()) s.texts[e->objectName()] = e->text();
    for (QAbstractButton *b : main().findChildren<QAbstractButton *>())
        if (b->isCheckable()) s.checked[b->objectName()] = b->isChecked();
    s.notes = main().findChild<QPlainTextEdit *>(QStringLiteral("TxtKiji"))->toPlainText();
    return s;
}

ShownStrata TestSoak::shownStrata()
{
    ShownStrata s;
    auto *editor = topLevel<FrmClm>(QStringLiteral("FrmClm"));
    if (!editor) return s;
    s.open = true;
    s.page = editor->page();
    for (int i = 0; i < 10; ++i) {
        s.depth[size_t(i)] = editor->findChild<QLineEdit *>(ControlName("SouDep", i))->text();
        s.name[size_t(i)] = editor->findChild<QComboBox *>(ControlName("Kubun", i))->currentText();
    }
    return s;
}

void TestSoak::verifyStratumFile(const QString &path, const ShownStrata &shown)
{
    ++counts[QStringLiteral("stratum files checked")];
    QVERIFY2(shown.open, qPrintable(path + QStringLiteral(" written with no stratum editor open")));
    StrataState back;
    back.StratumFilePath = path;
    ReadStratumFile(back);
    for (int i = 0; i < 10; ++i) {
        const auto slot = size_t(i + 10 * shown.page);
        // A number box reads full-width digits as ASCII ones.
        const float typed = static_cast<float>(NumberOfText(HalfWidthNumberText(shown.depth[size_t(i)])));
        const QString onWindow = FormatMask(NumberOfText(FormatFileNumber(typed)), Mask::D2);
        const QString fromFile = FormatMask(back.table.StratumDepth[slot], Mask::D2);
        QVERIFY2(onWindow == fromFile,
                 qPrintable(QStringLiteral("%1 row %2: depth %3 in the file, \"%4\" on the window")
                                .arg(path)
                                .arg(slot)
                                .arg(fromFile, shown.depth[size_t(i)])));
        // Depth 0 marks an empty row: the name it may keep in the table is no part of the stratum.
        if (back.table.StratumDepth[slot] == 0.0f) continue;
        QVERIFY2(back.table.StratumName[slot] == shown.name[size_t(i)],
                 qPrintable(QStringLiteral("%1 row %2: name \"%3\" in the file, \"%4\" on the window")
                                .arg(path)
                                .arg(slot)
                                .arg(back.table.StratumName[slot], shown.name[size_t(i)])));
    }
}

QMap<QString, QByteArray> TestSoak::savedFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir hyt(folder);
    for (const QString &name : hyt.entryList(QDir::Files)) {
        QFile f(hyt.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files[f.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

void TestSoak::verifySaved(const QString &path, const Shown &shown, const TestRecord &start, bool opened)
{
    ++counts[QStringLiteral("test files checked")];
    TestRecord back = start;
    const TestFileReadResult read = ReadTestFile(path, back);
    QVERIFY2(read.ok, qPrintable(path));
    trace(QStringLiteral("checking %1 (%2)").arg(path, VariantName(read.variant)));
    const auto text = [&](const char *name) { return shown.texts.value(QLatin1String(name)); };
    // Fit points 0 show as 4; more than 20 become 4 when the open clears a ticked "解析不能(&X)".
    if (opened && (back.FitPoints == 0 || (back.FitPoints > 20 && back.FitPoints != AnalysisImpossible &&
                                           text("TxtKinji") == QLatin1String("4"))))
        back.FitPoints = 4;
    // The file carries single-precision numbers with seven significant digits: the window's number
    // as the file can carry it (a number box reads full-width digits as ASCII ones).
    const auto boxNumber = [&](const QString &name) {
        return NumberOfText(HalfWidthNumberText(shown.texts.value(name)));
    };
    const auto number = [&](const QString &name, Mask mask) {
        const float value = static_cast<float>(boxNumber(name));
        return FormatMask(NumberOfText(FormatFileNumber(value)), mask);
    };
    const auto same = [&](float value, const QString &name, Mask mask) {
        const QString fromFile = FormatMask(value, mask), onWindow = number(name, mask);
        QVERIFY2(fromFile == onWindow,
                 qPrintable(QStringLiteral("%1: %2 in the file, \"%3\" (%4) on the window")
                                .arg(name, fromFile, shown.texts.value(name), onWindow)));
    };
    QCOMPARE(back.SurveyName, WithoutDoubleQuotes(text("TxtKenmei")));
    QCOMPARE(back.BoreholeNo, WithoutDoubleQuotes(text("bvno")));
    same(back.DepthTop, QStringLiteral("dept(0)"), Mask::D2);
    same(back.DepthBottom, QStringLiteral("dept(1)"), Mask::D2);
    same(back.InitialLevel, QStringLiteral("prewl(0)"), Mask::D2);
    same(back.StableLevel, QStringLiteral("prewl(1)"), Mask::D2);
    QCOMPARE(back.TestKind, int16_t(shown.checked.value(QStringLiteral("Option2")) ? 1 : 0));
    QCOMPARE(back.Method, int16_t(shown.checked.value(QStringLiteral("OptSiki(1)")) ? 1 : 0));
    if (shown.checked.value(QStringLiteral("Check1")))
        QCOMPARE(back.FitPoints, AnalysisImpossible);
    else if (!(back.FitPoints == 4 && boxNumber(QStringLiteral("TxtKinji")) <= 1))
        // (An analysis takes fit points of 1 or less as the usual 4 and keeps 4 in the record.)
        same(back.FitPoints, QStringLiteral("TxtKinji"), Mask::Whole);
    QString notes = shown.notes;
    notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QCOMPARE(back.Notes, WithoutDoubleQuotes(notes));

    int rates = 0;
    while (rates < WindowRateRows && !text(qPrintable(ControlName("q1", rates + 1))).isEmpty())
        ++rates;
    QCOMPARE(back.RateRowCount, rates);
    for (int i = 1; i <= rates; ++i) {
        same(back.RateTime[i], ControlName("t1", i), Mask::D1);
        same(back.RateVolume[i], ControlName("q1", i), Mask::D3);
    }
    int levels = 0;
    while (levels < WindowRecoveryRows - 1 && !text(qPrintable(ControlName("wl2", levels + 1))).isEmpty())
        ++levels;
    QCOMPARE(back.RecRowCount, levels);
    // Reading 0 is the stable level at time 0: the file carries readings 1 on.
    for (int i = 1; i <= levels; ++i) {
        same(back.RecTime[i], ControlName("t2", i), Mask::D2);
        same(back.RecLevel[i], ControlName("wl2", i), Mask::D3);
        QCOMPARE(back.RecIgnore[i] != 0, shown.checked.value(ControlName("ChkNoUse", i)));
    }
}

void TestSoak::stepMainWindow()
{
    Hytest &w = main();
    const int what = pick(100);
    if (what < 45) {
        static const char *fixed[] = {"TxtKenmei", "bvno",     "dept(0)", "dept(1)",
                                      "prewl(0)",  "prewl(1)", "TxtKinji"};
        QString name;
        switch (pick(4)) {
        case 0:
            name = QLatin1String(fixed[pick(int(std::size(fixed)))]);
            break;
        case 1:
            name = ControlName(chance(50) ? "t1" : "q1", 1 + pick(WindowRateRows));
            break;
        default:
            name = ControlName(chance(50) ? "t2" : "wl2", pick(WindowRecoveryRows));
            break;
        }
        ++counts[QStringLiteral("type")];
        type(w.findChild<QLineEdit *>(name));
    } else if (what < 50) {
        ++counts[QStringLiteral("notes")];
        auto *notes = w.findChild<QPlainTextEdit *>(QStringLiteral("TxtKiji"));
        click(notes);
        typeText(notes, randomText());
        if (chance(40)) QTest::keyClick(notes, Qt::Key_Return);
        typeText(notes, QStringLiteral("記事"));
    } else if (what < 62) {
        static const char *buttons[] = {"CmdRowIns", "CmdRowDel",  "CmdDefTm",   "Check1",     "Option1",
                                        "Option2",   "OptSiki(0)", "OptSiki(1)", "ChkdSadjust"};
        QString name = chance(30) ? ControlName("ChkNoUse", pick(WindowRecoveryRows))
                                  : QLatin1String(buttons[pick(int(std::size(buttons)))]);
        ++counts[name.startsWith(QLatin1String("ChkNoUse")) ? QStringLiteral("ChkNoUse") : name];
        click(w.findChild<QAbstractButton *>(name));
    } else if (what < 64) {
        // Row insert, delete and the preset times by their keys, from a recovery row.
        QLineEdit *row =
            w.findChild<QLineEdit *>(ControlName(chance(50) ? "t2" : "wl2", pick(WindowRecoveryRows)));
        click(row);
        static const Qt::Key keys[] = {Qt::Key_I, Qt::Key_D, Qt::Key_T};
        const Qt::Key key = keys[pick(int(std::size(keys)))];
        ++counts[QStringLiteral("Alt+%1").arg(QChar(key))];
        trace(QStringLiteral("Alt+%1").arg(QChar(key)));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : row, key,
                        Qt::AltModifier);
    } else if (what < 67) {
        randomKeys(&w);
    } else if (what < 75) {
        command(chance(50) ? "mnuSave" : "mnuSaveAs");
    } else if (what < 79) {
        dialogs->lastOpened.clear();
        const TestRecord recordBefore = app->session().test;
        command("mnuOpen");
        // A test opened shows what its file holds.
        const DocumentState &doc = app->session().document;
        if (!dialogs->lastOpened.isEmpty() && doc.DocumentPath == dialogs->lastOpened && doc.Modified == 0 &&
            dialogs->lastOpened.endsWith(QLatin1String(".HYT")) && QFile::exists(dialogs->lastOpened)) {
            ++counts[QStringLiteral("opened files checked")];
            verifySaved(dialogs->lastOpened, shownNow(), recordBefore, true);
        }
    } else if (what < 81) {
        command("mnuNew");
    } else if (what < 87) {
        command("mnuDSheet");
    } else if (what < 92) {
        command("mnuDList");
    } else if (what < 95) {
        command("mnuContPr");
    } else {
        static const char *modal[] = {"mnuOpSet", "mnuPrSet", "mnuAbout", "mnuReadme"};
        command(modal[pick(int(std::size(modal)))]);
        // The printer settings may choose another printer: the pages keep going to the PDF file.
        app->printerLayer().setOutputPdf(dir.filePath(QStringLiteral("other/print.pdf")));
    }
}

void TestSoak::stepListWindow(IchiranHyo *list)
{
    const int what = pick(100);
    const int row = pick(ListRowCount);
    if (what < 30) {
        ++counts[QStringLiteral("list rows")];
        auto box = [&](const char *name) { return list->findChild<QLineEdit *>(ControlName(name, row)); };
        QLineEdit *folder = box("Text1");
        click(folder);
        QTest::keyClick(folder, Qt::Key_A, Qt::ControlModifier);
        typeText(folder,
                 chance(85) ? dialogs->folderFor(QStringLiteral("HYT")) + QLatin1Char('/') : randomText());
        QLineEdit *stem = box("Text2");
        click(stem);
        QTest::keyClick(stem, Qt::Key_A, Qt::ControlModifier);
        typeText(stem, chance(70) ? QStringLiteral("BH1-") : QStringLiteral("S"));
        QLineEdit *stratum = box("Text3");
        click(stratum);
        QTest::keyClick(stratum, Qt::Key_A, Qt::ControlModifier);
        const QStringList clm =
            QDir(dir.filePath(QStringLiteral("other"))).entryList({QStringLiteral("*.CLM")}, QDir::Files);
        if (!clm.isEmpty() && chance(50))
            typeText(stratum, dir.filePath(QStringLiteral("other/") + clm[pick(int(clm.size()))]));
        if (chance(50)) randomKeys(stratum);
    } else if (what < 45) {
        ++counts[QStringLiteral("CmdCnPr(1)")];
        click(list->findChild<QPushButton *>(QStringLiteral("CmdCnPr(1)")));
    } else if (what < 55) {
        ++counts[QStringLiteral("CmdComTxt")];
        click(list->findChild<QPushButton *>(QStringLiteral("CmdComTxt")));
    } else if (what < 70) {
        ++counts[QStringLiteral("CmdCnPr(0)")];
        click(list->findChild<QPushButton *>(QStringLiteral("CmdCnPr(0)")));
    } else if (what < 80) {
        ++counts[QStringLiteral("CmdChisou")];
        click(list->findChild<QPushButton *>(QStringLiteral("CmdChisou")));
    } else if (what < 85) {
        type(list->findChild<QLineEdit *>(QStringLiteral("TxtHyodai")));
    } else if (what < 90) {
        static const char *buttons[] = {"ChkKansan", "ChkNenseido", "OptKExp(0)", "OptKExp(1)", "CmdClr"};
        click(list->findChild<QAbstractButton *>(QLatin1String(buttons[pick(int(std::size(buttons)))])));
    } else if (what < 93) {
        click(list->findChild<QPushButton *>(ControlName("CmdSlct", pick(2))));
    } else {
        ++counts[QStringLiteral("list closed")];
        list->close();
    }
}

void TestSoak::stepStrataEditor(FrmClm *editor)
{
    ++counts[QStringLiteral("strata")];
    trace(QStringLiteral("stratum editor page %1").arg(editor->page()));
    const int what = pick(100);
    const int row = pick(10);
    if (what < 35) {
        type(editor->findChild<QLineEdit *>(ControlName("SouDep", row)));
    } else if (what < 55) {
        auto *name = editor->findChild<QComboBox *>(ControlName("Kubun", row));
        if (name && name->isEnabled()) {
            trace(QStringLiteral("name box %1").arg(row));
            click(name->lineEdit());
            if (chance(50)) {
                QTest::keyClick(name->lineEdit(), Qt::Key_A, Qt::ControlModifier);
                typeText(name->lineEdit(), chance(50) ? QStringLiteral("砂礫") : randomText());
            } else {
                QTest::keyClick(name->lineEdit(), chance(50) ? Qt::Key_Down : Qt::Key_Up);
            }
            if (chance(60)) randomKeys(name->lineEdit());
        }
    } else {
        static const char *buttons[] = {"CmdInDl(0)",    "CmdInDl(1)",    "CmdClear",     "CmdOpen",
                                        "CmdNewSave(0)", "CmdNewSave(1)", "OptFNOsel(0)", "OptFNOsel(1)",
                                        "CmdInDl(0)",    "CmdNewSave(0)", "CmdCancel"};
        click(editor->findChild<QAbstractButton *>(QLatin1String(buttons[pick(int(std::size(buttons)))])));
    }
}

void TestSoak::stepContPrint(ContPrint *window)
{
    ++counts[QStringLiteral("contprint")];
    const int what = pick(100);
    const int series = pick(ContSeriesCount);
    auto box = [&](const char *name) { return window->findChild<QLineEdit *>(ControlName(name, series)); };
    if (what < 40) {
        click(box("Text1"));
        QTest::keyClick(box("Text1"), Qt::Key_A, Qt::ControlModifier);
        typeText(box("Text1"), dialogs->folderFor(QStringLiteral("HYT")) + QLatin1Char('/'));
        click(box("Text2"));
        QTest::keyClick(box("Text2"), Qt::Key_A, Qt::ControlModifier);
        typeText(box("Text2"), QStringLiteral("BH1-"));
        type(box(chance(50) ? "Text3" : "Text4"));
    } else if (what < 65) {
        ++counts[QStringLiteral("contprint run")];
        click(window->findChild<QPushButton *>(QStringLiteral("CmdCnPr")));
    } else if (what < 75) {
        click(window->findChild<QPushButton *>(QStringLiteral("CmdSlct")));
    } else {
        click(window->findChild<QPushButton *>(QStringLiteral("CmdCancel")));
    }
}

void TestSoak::stepPreview(QWidget *preview)
{
    ++counts[preview->objectName()];
    const auto buttons = preview->findChildren<QPushButton *>();
    if (buttons.isEmpty() || chance(20))
        preview->close();
    else
        click(buttons[pick(int(buttons.size()))]);
}

void TestSoak::closeEverything()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main() && w->isVisible()) w->close();
    QApplication::processEvents();
    dialogs->closing = true;
    QVERIFY(main().close());
}

void TestSoak::soak()
{
    const unsigned seed = unsigned(envInt("HYTRACE_SOAK_SEED", 1));
    const int seconds = envInt("HYTRACE_SOAK_SECONDS", 10);
    std::printf("soak: seed %u, %d s (replay with HYTRACE_SOAK_SEED=%u HYTRACE_SOAK_SECONDS=%d)\n", seed,
                seconds, seed, seconds);
    std::fflush(stdout);
    rng.seed(seed);
    Watchdog watchdog(envInt("HYTRACE_SOAK_STEP_SECONDS", 20), seed);

    QVERIFY(dir.isValid());
    for (const char *sub : {"app", "hyt", "other"})
        QVERIFY(QDir(dir.path()).mkpath(QLatin1String(sub)));
    // The examples are copied: the soak may open them and save over them.
    const QDir examples(QStringLiteral(HYTRACE_EXAMPLES_DIR));
    for (const QString &name : examples.entryList({QStringLiteral("*.HYT")}, QDir::Files))
        QVERIFY(QFile::copy(examples.filePath(name), dir.filePath(QStringLiteral("hyt/") + name)));

    app = std::make_unique<HytraceApp>(dir.filePath(QStringLiteral("app")));
    auto owned = std::make_unique<SoakDialogs>(rng, dir.path());
    dialogs = owned.get();
    app->setDialogs(std::move(owned));
    app->startUp();
    app->printerLayer().setOutputPdf(dir.filePath(QStringLiteral("other/print.pdf")));

    // Modal windows that do not go through the dialogs (graph options, printer settings, about, notices)
    // are answered as soon as they show.
    QTimer answerModal;
    answerModal.setInterval(50);
    connect(&answerModal, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        ++counts[QStringLiteral("modal answered")];
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            const auto buttons = box->buttons();
            if (!buttons.isEmpty()) {
                buttons[pick(int(buttons.size()))]->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    answerModal.start();

    QElapsedTimer clock;
    clock.start();
    int step = 0;
    while (clock.elapsed() < seconds * 1000LL) {
        ++step;
        trace(QStringLiteral("step %1").arg(step));
        const Shown before = shownNow();
        const ShownStrata strataBefore = shownStrata();
        const QMap<QString, QByteArray> filesBefore = savedFiles(dialogs->folderFor(QStringLiteral("HYT")));
        const QMap<QString, QByteArray> clmBefore = savedFiles(dialogs->folderFor(QStringLiteral("CLM")));

        auto *list = app->listWindow();
        auto *editor = topLevel<FrmClm>(QStringLiteral("FrmClm"));
        auto *cont = topLevel<ContPrint>(QStringLiteral("ContPrint"));
        QWidget *preview = topLevel<QWidget>(QStringLiteral("FrmView"));
        if (!preview) preview = topLevel<QWidget>(QStringLiteral("ResultList"));
        if (!preview) preview = topLevel<QWidget>(QStringLiteral("FrmHelp"));
        const int where = pick(100);
        if (preview && where < 60) {
            watchdog.begin(step, "preview");
            stepPreview(preview);
        } else if (editor && where < 80) {
            watchdog.begin(step, "stratum editor");
            stepStrataEditor(editor);
        } else if (cont && where < 85) {
            watchdog.begin(step, "continuous print");
            stepContPrint(cont);
        } else if (list && list->isVisible() && where < 75) {
            watchdog.begin(step, "result list");
            stepListWindow(list);
        } else {
            watchdog.begin(step, "main window");
            stepMainWindow();
        }
        QApplication::processEvents();
        watchdog.end();

        // A test file written in this step holds what the window showed before it.
        const QMap<QString, QByteArray> filesAfter = savedFiles(dialogs->folderFor(QStringLiteral("HYT")));
        for (auto it = filesAfter.cbegin(); it != filesAfter.cend(); ++it)
            if (filesBefore.value(it.key()) != it.value()) verifySaved(it.key(), before);
        // So does a stratum file what the stratum editor showed.
        const QMap<QString, QByteArray> clmAfter = savedFiles(dialogs->folderFor(QStringLiteral("CLM")));
        for (auto it = clmAfter.cbegin(); it != clmAfter.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".CLM")) && clmBefore.value(it.key()) != it.value())
                verifyStratumFile(it.key(), strataBefore);
        if (QTest::currentTestFailed()) {
            std::printf("soak: step %d failed; seed %u\n", step, seed);
            return;
        }
    }
    answerModal.stop();
    closeEverything();
    const int messages = dialogs->messages;
    dialogs = nullptr;
    app.reset();
    // Every window went with the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (QWidget *w : QApplication::topLevelWidgets())
        left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    QStringList summary;
    // What the lists, the stratum editor and the prints left in the run's folder.
    for (const QFileInfo &f : QDir(dir.filePath(QStringLiteral("other"))).entryInfoList(QDir::Files))
        ++counts[QStringLiteral("written *.") + f.suffix()];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        summary << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    std::printf("soak: %d steps, %d messages answered; %s\n", step, messages,
                qPrintable(summary.join(QStringLiteral(", "))));
}

int main(int argc, char **argv)
{
    // The run may be longer than QtTest's own limit for one test function.
    const int seconds = envInt("HYTRACE_SOAK_SECONDS", 10);
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 300) * 1000LL));
    QApplication application(argc, argv);
    TestSoak test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
