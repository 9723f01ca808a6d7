// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertcommand.h"

#include "cli/cliarguments.h"
#include "cli/clioutput.h"
#include "core/testfile.h"

#include <cstdio>

namespace {
void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli convert [--default-method 0|1] IN OUT\n"
               "  どの形式の試験ファイルも読み、行数はファイルのまま HYT002 形式で OUT に書きます。\n"
               "  OUT は書き終えてから置き換えるので、失敗しても書きかけのファイルは残りません。\n"
               "  OUT が - のときは標準出力に書きます。IN と同じファイルには書きません。\n"
               "終了コード: 0 書き出した, 1 読めない・書けない, 2 使い方の誤り・OUT が IN と同じ\n",
               to);
}
} // namespace

int RunConvert(const QStringList &args)
{
    int exitCode = 0;
    int16_t defaultMethod = 0;
    const std::optional<QStringList> files = ReadMethodAndFiles(args, usage, &defaultMethod, &exitCode);
    if (!files) return exitCode;
    if (files->size() != 2) return ShowUsage(usage, stderr);
    if (OutputIsAnInput((*files)[1], {(*files)[0]})) return OutputIsInputExit;
    TestRecord record;
    ResetTestRecordAtStartUp(record, defaultMethod);
    const TestFileReadResult read = ReadTestFile((*files)[0], record);
    if (!read.ok) {
        std::fprintf(stderr, "%s を読めません: %s\n", qPrintable((*files)[0]), qPrintable(read.error));
        return 1;
    }
    QString error;
    const QString text = TestFileText(record, &error);
    if (text.isEmpty() || !WriteTextOutput((*files)[1], text, &error)) {
        std::fprintf(stderr, "%s を書けません: %s\n", qPrintable((*files)[1]), qPrintable(error));
        return 1;
    }
    return 0;
}
