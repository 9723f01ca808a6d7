// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli: the headless companion of Hytrace; runs the same core on files.
#include "cli/analyzecommand.h"
#include "cli/clioutput.h"
#include "cli/convertcommand.h"
#include "cli/importloggercommand.h"
#include "cli/listcommand.h"
#include "core/filenames.h"
#include "core/platform.h"
#include "core/programinfo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli COMMAND [OPTIONS]\n"
               "  analyze [--default-method 0|1] FILE...   試験ファイルを解析して JSON を出力\n"
               "  convert [--default-method 0|1] IN OUT    試験ファイルを HYT002 形式に変換\n"
               "  import-logger LOGGER --into TEST.HYT -o OUT.HYT [OPTIONS]\n"
               "                                           水位計のファイルから回復水位を取り込む\n"
#ifdef HYTRACE_CLI_LIST
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.txt     試験結果一覧表をテキストで出力\n"
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.csv     試験結果一覧表を CSV で出力\n"
               "  comment --selection HYTLIST.DAT [OPTIONS] -o OUT.txt  コメント文を出力\n"
#endif
#ifdef HYTRACE_CLI_PAGES_PROGRAM
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.pdf     印刷される一覧表の頁を PDF に出力\n"
               "  print --series FOLDER STEM FIRST LAST [--series ...] [--settings HYTSET.INI] -o OUT.pdf\n"
               "                                           連続印刷のデータシートを PDF に出力\n"
               "  sheet [--default-method 0|1] [--settings HYTSET.INI] FILE -o OUT.pdf|OUT.png\n"
               "                                           データシートを PDF または PNG に出力\n"
               "  profile --selection HYTLIST.DAT [--borehole NO] -o OUT.pdf|OUT.png\n"
               "                                           透水係数の深度分布図を PDF か PNG に出力\n"
#endif
               "  --help                                   この使い方を表示\n"
               "  --version                                版数とライセンスを表示\n"
               "各コマンドの --help で詳しい使い方を表示します。\n",
               to);
}

#ifdef HYTRACE_CLI_PAGES_PROGRAM
// Runs the page program in place of this one, installed at the same place relative to this program's
// own file (links followed) in the build tree, the installed tree and the package, with the arguments
// as they came: what it writes, where, and its exit code are the command's own.
int runPageProgram(char **argv)
{
    const std::string folder = Platform::ExecutableFolder();
    std::string program, reason;
    if (!folder.empty()) {
        program = folder + HYTRACE_CLI_PAGES_PROGRAM;
        int exitCode = 1;
        if (Platform::RunInstead(program, argv, &exitCode, &reason)) return exitCode;
    } else {
        reason = std::strerror(errno);
    }
    std::fprintf(stderr, "頁を描くプログラム %s を起動できません: %s\n",
                 program.empty() ? HYTRACE_CLI_PAGES_PROGRAM : program.c_str(), reason.c_str());
    return 1;
}
#endif

int run(const QString &command, const QStringList &args)
{
    if (command == u"--help" || command == u"-h") {
        usage(stdout);
        return 0;
    }
    if (command == u"--version") {
        WriteStandardOutput(VersionText(QStringLiteral("hytrace-cli")).toUtf8());
        return 0;
    }
    if (command == u"analyze") return RunAnalyze(args);
    if (command == u"convert") return RunConvert(args);
    if (command == u"import-logger") return RunImportLogger(args);
#ifdef HYTRACE_CLI_LIST
    if (command == u"list") return RunList(args);
    if (command == u"comment") return RunComment(args);
#endif
    usage(stderr);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    Platform::PrepareStandardStreams();
#ifdef HYTRACE_CLI_PAGES_PROGRAM
    // The commands that draw pages, their usage texts included, run in the page program, which links
    // Qt Gui; this program reads and writes files with Qt Core alone.
    if (CommandDrawsPages(argc, argv)) return runPageProgram(argv);
#endif
    QCoreApplication app(argc, argv);
    QStringList args = CommandArguments(argc, argv);
    if (args.isEmpty()) {
        usage(stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    const int exitCode = run(command, args);
    // What went to standard output must have arrived: a full disk under a redirection is an error.
    if (!StandardOutputComplete()) return exitCode == 0 ? 1 : exitCode;
    return exitCode;
}
