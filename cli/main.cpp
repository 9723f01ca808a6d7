// hytrace-cli: the headless companion of Hytrace; runs the same core on files.
#include "analyzecommand.h"
#include "clioutput.h"
#include "convertcommand.h"
#include "importloggercommand.h"
#include "listcommand.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

#ifdef HYTRACE_WITH_SHEET
#include "sheetcommand.h"
#endif
#ifdef HYTRACE_CLI_PAGES
#include "printcommand.h"
#endif
#if defined(HYTRACE_WITH_SHEET) || defined(HYTRACE_CLI_PAGES)
#include <QGuiApplication>
#endif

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
#ifdef HYTRACE_CLI_PAGES
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.pdf     印刷される一覧表の頁を PDF に出力\n"
               "  print --series FOLDER STEM FIRST LAST [--series ...] [--settings HYTSET.INI] -o OUT.pdf\n"
               "                                           連続印刷のデータシートを PDF に出力\n"
#endif
#ifdef HYTRACE_WITH_SHEET
               "  sheet [--default-method 0|1] [--settings HYTSET.INI] FILE -o OUT.pdf|OUT.png\n"
               "                                           データシートを PDF または PNG に出力\n"
#endif
               "各コマンドの --help で詳しい使い方を表示します。\n",
               to);
}

// The commands that draw pages need fonts, and fonts a GUI application; no window is ever shown. The
// others start none: a GUI application wants a display session (and warns without one) that a
// command reading and writing files has no use for.
bool drawsPages(int argc, char **argv)
{
    if (argc < 2) return false;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) return false;
    const QString command = QString::fromLocal8Bit(argv[1]);
#ifdef HYTRACE_CLI_PAGES
    if (command == u"list") return ListDrawsPages(args);
#endif
    return command == u"sheet" || command == u"print";
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
#if defined(HYTRACE_WITH_SHEET) || defined(HYTRACE_CLI_PAGES)
    if (drawsPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#else
    (void)drawsPages;
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

int run(const QString &command, const QStringList &args)
{
    if (command == u"--help" || command == u"-h") {
        usage(stdout);
        return 0;
    }
    if (command == u"analyze") return RunAnalyze(args);
    if (command == u"convert") return RunConvert(args);
    if (command == u"import-logger") return RunImportLogger(args);
#ifdef HYTRACE_CLI_LIST
    if (command == u"list") return RunList(args);
    if (command == u"comment") return RunComment(args);
#endif
#ifdef HYTRACE_CLI_PAGES
    if (command == u"print") return RunPrint(args);
#endif
#ifdef HYTRACE_WITH_SHEET
    if (command == u"sheet") return RunSheet(args);
#endif
    usage(stderr);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QStringList args = app->arguments().mid(1);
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
