// hytrace-cli: the headless companion of Hytrace; runs the same core on files.
#include "analyzecommand.h"
#include "convertcommand.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli COMMAND [OPTIONS]\n"
               "  analyze [--default-method 0|1] FILE...   試験ファイルを解析して JSON を出力\n"
               "  convert [--default-method 0|1] IN OUT    試験ファイルを HYT002 形式に変換\n"
               "各コマンドの --help で詳しい使い方を表示します。\n",
               to);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    usage(stderr);
    return 2;
}
