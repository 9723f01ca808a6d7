// hytrace-cli: the headless companion of Hytrace; runs the same core on files.
#include "analyzecommand.h"
#include "convertcommand.h"
#include "listcommand.h"

#include <QCoreApplication>
#ifdef HYTRACE_CLI_PAGES
#include <QGuiApplication>
#endif
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {
void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli COMMAND [OPTIONS]\n"
               "  analyze [--default-method 0|1] FILE...   試験ファイルを解析して JSON を出力\n"
               "  convert [--default-method 0|1] IN OUT    試験ファイルを HYT002 形式に変換\n"
#ifdef HYTRACE_CLI_LIST
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.txt     試験結果一覧表をテキストで出力\n"
               "  comment --selection HYTLIST.DAT [OPTIONS] -o OUT.txt  コメント文を出力\n"
#endif
#ifdef HYTRACE_CLI_PAGES
               "  list --selection HYTLIST.DAT [OPTIONS] -o OUT.pdf     印刷される一覧表の頁を PDF に出力\n"
#endif
               "各コマンドの --help で詳しい使い方を表示します。\n",
               to);
}
} // namespace

int main(int argc, char **argv)
{
#ifdef HYTRACE_CLI_PAGES
    // The commands that draw pages need the fonts of the GUI library, but no screen.
    const bool drawsPages = argc > 1 && (qstrcmp(argv[1], "list") == 0 || qstrcmp(argv[1], "print") == 0);
    if (drawsPages && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        drawsPages ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
#else
    QCoreApplication app(argc, argv);
#endif
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage(stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h") {
        usage(stdout);
        return 0;
    }
    if (command == u"analyze")
        return RunAnalyze(args);
    if (command == u"convert")
        return RunConvert(args);
#ifdef HYTRACE_CLI_LIST
    if (command == u"list")
        return RunList(args);
    if (command == u"comment")
        return RunComment(args);
#endif
    usage(stderr);
    return 2;
}
