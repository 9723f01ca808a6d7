// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/listcommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "core/filenames.h"
#include "core/session.h"
#include "core/textfile.h"
#include "list/comment.h"
#include "list/csvlist.h"
#include "list/depthprofile.h"
#include "list/evaluation.h"
#include "list/listselection.h"
#include "list/textlist.h"
#include "strata/stratumfile.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {
// The commands that walk a selection file.
enum class Command { List, Comment, Profile };

void usage(FILE *to, Command command)
{
    if (command == Command::Profile) {
        std::fputs(
            "使い方: hytrace-cli profile --selection HYTLIST.DAT [--borehole NO] [--default-method 0|1]\n"
            "                           -o OUT.pdf|OUT.png\n"
            "  選択ファイルの 5 行の試験ファイルから、孔番ごとに透水係数の深度分布図 (A4 縦) を一頁ずつ\n"
            "  描きます: 深度 (GL-m) を縦に、k (cm/sec) を対数の横軸に、試験区間ごとの k と 95%信頼区間、\n"
            "  解析不能の区間とその理由、地層区分ファイルの地層、回復水位。\n"
            "  --borehole  その孔番の頁だけを描く (PNG 150 dpi にはこの指定が要ります)\n"
            "  相対パスのフォルダは現在のフォルダから探します。ファイルは書き終えてから置き換えます。\n"
            "  読むファイルと同じファイルには書きません (終了コード 2)。\n"
            "終了コード: 0 書き出した, 1 読めない・描く試験がない・書けない, 2 使い方の誤り\n",
            to);
        return;
    }
    const bool comment = command == Command::Comment;
    if (comment)
        std::fputs(
            "使い方: hytrace-cli comment --selection HYTLIST.DAT [--per-metre] [--exponent-e] [--clay]\n"
            "                           [--default-method 0|1] -o OUT.txt\n"
            "  選択ファイルの表題と 5 行の試験ファイルからコメント文を OUT.txt に書きます。\n",
            to);
    else
        std::fputs(
            "使い方: hytrace-cli list --selection HYTLIST.DAT [--per-metre] [--exponent-e]\n"
            "                        [--default-method 0|1] -o OUT.txt\n"
            "  選択ファイルの表題と 5 行の試験ファイルから試験結果一覧表を OUT.txt に書きます。\n"
            "  出力先が .pdf のときは、印刷される一覧表の頁を一頁ずつ PDF に書きます。\n"
            "  出力先が .csv のときは、表計算ソフト向けに値だけを CSV (UTF-8, BOM 付き) で書きます。\n",
            to);
    std::fputs("  相対パスのフォルダは現在のフォルダから探します。ファイルは書き終えてから置き換えます。\n"
               "  OUT が - のときは標準出力に書きます。読むファイル (選択ファイル、試験ファイル、地層区分\n"
               "  ファイル) と同じファイルには書きません (終了コード 2)。\n"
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
    QString borehole;
    bool boreholeGiven = false;
    int16_t defaultMethod = 0;
};

// The options, or nullopt after a usage message (none when quiet); *exitCode tells how the command ends
// then.
std::optional<Options> parse(const QStringList &args, Command command, int *exitCode, bool quiet = false)
{
    Options o;
    *exitCode = 2;
    const auto usage = [command, quiet](FILE *to) {
        if (!quiet) ::usage(to, command);
    };
    const bool profile = command == Command::Profile;
    ArgumentReader arg(args);
    while (arg.next()) {
        const QString &a = arg.current();
        if (arg.isHelp()) {
            *exitCode = ShowUsage(usage, stdout);
            return std::nullopt;
        }
        if (a == u"--selection" && arg.hasValues()) {
            o.selection = *arg.takeValue();
        } else if (a == u"-o" && arg.hasValues()) {
            o.output = *arg.takeValue();
        } else if (a == u"--per-metre" && !profile) {
            o.perMetre = true;
        } else if (a == u"--exponent-e" && !profile) {
            o.exponentE = true;
        } else if (a == u"--clay" && command == Command::Comment) {
            o.clay = true;
        } else if (a == u"--borehole" && profile && arg.hasValues()) {
            o.borehole = arg.takeValue()->trimmed();
            o.boreholeGiven = true;
        } else {
            const auto method = a == u"--default-method" ? arg.takeDefaultMethod() : std::nullopt;
            if (!method) {
                usage(stderr);
                return std::nullopt;
            }
            o.defaultMethod = *method;
        }
    }
    if (o.selection.isEmpty() || o.output.isEmpty()) {
        usage(stderr);
        return std::nullopt;
    }
    // A profile is a PDF of its pages, or the page of one borehole as an image.
    if (profile && !IsPdfName(o.output) && !(o.boreholeGiven && IsPngName(o.output))) {
        if (!quiet && IsPngName(o.output))
            std::fputs("PNG には --borehole で孔番を一つ指定してください。\n", stderr);
        usage(stderr);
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

// Every file the run reads: the selection file, the stratum file of each used row and the test files
// of its hundred numbers.
QStringList inputsOf(const Options &o, const ListState &list)
{
    QStringList inputs{o.selection};
    for (const ListSelectionRow &row : list.Selection) {
        if (row.Stem.isEmpty()) continue;
        if (!row.StratumFile.isEmpty()) inputs << row.StratumFile;
        inputs << NumberedSeriesPaths(row.Folder, row.Stem, FirstFileNumber, LastFileNumber);
    }
    return inputs;
}

// Reads the selection; false, with the exit code in *exitCode, when the run must not go on.
bool load(const Options &o, Records &r, int *exitCode)
{
    *exitCode = 1;
    ResetTestRecordAtStartUp(r.session.test, o.defaultMethod);
    r.session.StartMethod = o.defaultMethod;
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
    if (OutputIsAnInput(o.output, inputsOf(o, r.list))) {
        *exitCode = OutputIsInputExit;
        return false;
    }
    return true;
}

// The end of a run: 1 when the output was not written, or when test files of the selection were left
// out because their names cannot be read (a list without them must not pass for the whole series).
int written(const QString &path, bool ok, const QString &error, const ListBoxes &boxes)
{
    int exitCode = 0;
    if (!ok) {
        std::fprintf(stderr, "%s を書けません: %s\n", qPrintable(path), qPrintable(error));
        exitCode = 1;
    }
    const QString unreadable = UnreadableTestFilesNotice(boxes);
    if (!unreadable.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(unreadable));
        exitCode = 1;
    }
    return exitCode;
}
} // namespace

bool CommandDrawsPages(int argc, char **argv)
{
    // The arguments as the command itself reads them.
    QStringList args = CommandArguments(argc, argv);
    if (args.isEmpty()) return false;
    const QString command = args.takeFirst();
    if (command == u"sheet" || command == u"print" || command == u"profile") return true;
    if (command != u"list") return false;
    int exitCode = 0;
    const std::optional<Options> o = parse(args, Command::List, &exitCode, true);
    return o && IsPdfName(o->output);
}

int RunList(const QStringList &args, ListPagesWriter writePages)
{
    int exitCode = 0;
    const std::optional<Options> o = parse(args, Command::List, &exitCode);
    if (!o) return exitCode;
    Records r;
    if (!load(*o, r, &exitCode)) return exitCode;
    const bool printedPages = IsPdfName(o->output);
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    EvaluateResultList(printedPages ? ListOutput::Printed : ListOutput::Text, run);
    if (r.list.LinesLeftOut > 0)
        std::fprintf(stderr, "一覧表は %d 行までです。残りの %d ファイルは載せていません。\n", MaxListLines,
                     r.list.LinesLeftOut);
    if (printedPages) {
        if (!writePages) {
            std::fputs("この版では PDF の一覧表を出力できません。\n", stderr);
            return 2;
        }
        QString error;
        int pages = 0;
        const bool ok =
            writePages(o->output, r.list, r.session.ratesPerMetre(), r.session.OwnerLine, &pages, &error);
        if (ok) std::fprintf(stderr, "%d 行を %d 頁に出力しました。\n", r.list.LineCount, pages);
        return written(o->output, ok, error, r.boxes);
    }
    QString error;
    const bool perMetre = r.session.ratesPerMetre();
    const bool csv = QFileInfo(o->output).suffix().compare(u"csv", Qt::CaseInsensitive) == 0;
    const bool ok = csv ? WriteCsvResultList(o->output, r.list, perMetre, &error)
                        : WriteTextOutput(o->output, TextResultListText(r.list, perMetre), &error);
    return written(o->output, ok, error, r.boxes);
}

int RunComment(const QStringList &args)
{
    int exitCode = 0;
    const std::optional<Options> o = parse(args, Command::Comment, &exitCode);
    if (!o) return exitCode;
    Records r;
    if (!load(*o, r, &exitCode)) return exitCode;
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    int leftOut = 0;
    const QString text = MakeCommentText(run, &leftOut);
    if (leftOut > 0)
        std::fprintf(stderr, "コメント文は %d 区間までです。残りの %d ファイルは書いていません。\n",
                     MaxCommentIntervals, leftOut);
    QString error;
    const bool ok = WriteTextOutput(o->output, text, &error);
    return written(o->output, ok, error, r.boxes);
}

int RunProfile(const QStringList &args, ProfilePagesWriter writePages)
{
    int exitCode = 0;
    const std::optional<Options> o = parse(args, Command::Profile, &exitCode);
    if (!o) return exitCode;
    Records r;
    if (!load(*o, r, &exitCode)) return exitCode;
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    std::vector<BoreholeProfile> profiles = CollectDepthProfiles(run);
    if (o->boreholeGiven)
        std::erase_if(profiles, [&o](const BoreholeProfile &p) { return p.borehole != o->borehole; });
    if (profiles.empty()) {
        if (o->boreholeGiven)
            std::fprintf(stderr, "孔番 %s の試験がありません。\n", qPrintable(o->borehole));
        else
            std::fputs("深度分布を描く試験がありません。\n", stderr);
        return 1;
    }
    QString error;
    const bool ok = writePages(o->output, profiles, r.session.OwnerLine, &error);
    if (ok)
        std::fprintf(stderr, "%zu 孔の深度分布を %zu 頁に出力しました。\n", profiles.size(), profiles.size());
    return written(o->output, ok, error, r.boxes);
}
