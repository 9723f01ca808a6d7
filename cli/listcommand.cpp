#include "listcommand.h"
#ifdef HYTRACE_CLI_PAGES
#include "listpagescommand.h"
#endif

#include "cliarguments.h"
#include "comment.h"
#include "csvlist.h"
#include "evaluation.h"
#include "listselection.h"
#include "session.h"
#include "stratumfile.h"
#include "textfile.h"
#include "textlist.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {
void usage(FILE *to, bool comment)
{
    if (comment)
        std::fputs(
            "使い方: hytrace-cli comment --selection HYTLIST.DAT [--per-metre] [--exponent-e] [--clay]\n"
            "                           [--default-method 0|1] -o OUT.txt\n"
            "  選択ファイルの表題と 5 行の試験ファイルからコメント文を OUT.txt に書きます。\n",
            to);
    else
        std::fputs("使い方: hytrace-cli list --selection HYTLIST.DAT [--per-metre] [--exponent-e]\n"
                   "                        [--default-method 0|1] -o OUT.txt\n"
                   "  選択ファイルの表題と 5 行の試験ファイルから試験結果一覧表を OUT.txt に書きます。\n"
                   "  出力先が .pdf のときは、印刷される一覧表の頁を一頁ずつ PDF に書きます。\n"
                   "  出力先が .csv のときは、表計算ソフト向けに値だけを CSV (UTF-8, BOM 付き) で書きます。\n",
                   to);
    std::fputs("  相対パスのフォルダは現在のフォルダから探します。ファイルは書き終えてから置き換えます。\n"
               "  --per-metre   区間１ｍ当たり換算揚水量で表示\n"
               "  --exponent-e  透水係数を 1.00E-5 の形で書く\n",
               to);
    if (comment) std::fputs("  --clay        粘性土地盤\n", to);
}

struct Options
{
    QString selection;
    QString output;
    bool perMetre = false;
    bool exponentE = false;
    bool clay = false;
    int16_t defaultMethod = 0;
};

// The options, or nullopt after a usage message; *exitCode tells how the command ends then.
std::optional<Options> parse(const QStringList &args, bool comment, int *exitCode)
{
    Options o;
    *exitCode = 2;
    ArgumentReader arg(args);
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) {
            usage(stdout, comment);
            *exitCode = 0;
            return std::nullopt;
        }
        if (a == u"--selection" && arg.hasValues()) {
            o.selection = *arg.takeValue();
        } else if (a == u"-o" && arg.hasValues()) {
            o.output = *arg.takeValue();
        } else if (a == u"--per-metre") {
            o.perMetre = true;
        } else if (a == u"--exponent-e") {
            o.exponentE = true;
        } else if (a == u"--clay" && comment) {
            o.clay = true;
        } else {
            const auto method = a == u"--default-method" ? arg.takeDefaultMethod() : std::nullopt;
            if (!method) {
                usage(stderr, comment);
                return std::nullopt;
            }
            o.defaultMethod = *method;
        }
    }
    if (o.selection.isEmpty() || o.output.isEmpty()) {
        usage(stderr, comment);
        return std::nullopt;
    }
    return o;
}

// The records of a run as the result list window holds them after the main window cleared its test.
struct Records
{
    Session session;
    StrataState strata;
    ListState list;
    ListBoxes boxes;
};

bool load(const Options &o, Records &r)
{
    ResetTestRecordAtStartUp(r.session.test, o.defaultMethod);
    r.session.OwnerLine = DefaultOwnerLine;
    r.session.PerMetreRate = o.perMetre ? 1 : 0;
    r.session.settings.KExponentStyle = o.exponentE ? 1 : 0;
    r.list.ClayGround = o.clay ? 1 : 0;
    if (!ReadListSelection(o.selection, r.list)) {
        std::fprintf(stderr, "選択ファイル %s を読めません。\n", qPrintable(o.selection));
        return false;
    }
    r.boxes.rows = r.list.Selection;
    r.boxes.title = r.list.ListTitle;
    return true;
}

int written(const QString &path, bool ok, const QString &error)
{
    if (!ok) {
        std::fprintf(stderr, "%s を書けません: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    return 0;
}
} // namespace

int RunList(const QStringList &args)
{
    int exitCode = 0;
    const std::optional<Options> o = parse(args, false, &exitCode);
    if (!o) return exitCode;
    Records r;
    if (!load(*o, r)) return 1;
    const bool printedPages = QFileInfo(o->output).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    EvaluateResultList(printedPages ? 0 : 1, run);
    if (r.list.LinesLeftOut > 0)
        std::fprintf(stderr, "一覧表は %d 行までです。残りの %d ファイルは載せていません。\n", MaxListLines,
                     r.list.LinesLeftOut);
    if (printedPages) {
#ifdef HYTRACE_CLI_PAGES
        QString error;
        int pages = 0;
        const bool ok = WriteListPagesPdf(o->output, r.list, r.session.PerMetreRate, r.session.OwnerLine, &pages, &error);
        if (ok)
            std::fprintf(stderr, "%d 行を %d 頁に出力しました。\n", r.list.LineCount, pages);
        return written(o->output, ok, error);
#else
        std::fputs("この版では PDF の一覧表を出力できません。\n", stderr);
        return 2;
#endif
    }
    QString error;
    const bool perMetre = r.session.PerMetreRate == 1;
    const bool csv = QFileInfo(o->output).suffix().compare(u"csv", Qt::CaseInsensitive) == 0;
    const bool ok = csv ? WriteCsvResultList(o->output, r.list, perMetre, &error)
                        : WriteTextResultList(o->output, r.list, perMetre, &error);
    return written(o->output, ok, error);
}

int RunComment(const QStringList &args)
{
    int exitCode = 0;
    const std::optional<Options> o = parse(args, true, &exitCode);
    if (!o) return exitCode;
    Records r;
    if (!load(*o, r)) return 1;
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    int leftOut = 0;
    const QString text = MakeCommentText(run, &leftOut);
    if (leftOut > 0)
        std::fprintf(stderr, "コメント文は %d 区間までです。残りの %d ファイルは書いていません。\n",
                     MaxCommentIntervals, leftOut);
    QString error;
    const bool ok = WriteCp932File(o->output, text, &error);
    return written(o->output, ok, error);
}
