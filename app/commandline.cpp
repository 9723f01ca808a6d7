// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

CommandLine ReadCommandLine(const QStringList &args)
{
    bool options = true, help = false, version = false;
    QString unknown, file;
    for (const QString &arg : args) {
        if (options && arg == u"--")
            options = false;
        else if (options && (arg == u"--help" || arg == u"-h"))
            help = true;
        else if (options && arg == u"--version")
            version = true;
        else if (options && arg.startsWith(u'-') && arg.size() > 1)
            unknown = unknown.isEmpty() ? arg : unknown;
        else if (file.isEmpty())
            file = arg;
    }
    if (help) return {CommandLine::Action::Help, {}, {}};
    if (version) return {CommandLine::Action::Version, {}, {}};
    if (!unknown.isEmpty())
        return {CommandLine::Action::Error, file, QStringLiteral("不明なオプションです: %1").arg(unknown)};
    return {CommandLine::Action::Run, file, {}};
}

bool IsStratumFileName(const QString &file)
{
    return file.endsWith(QStringLiteral(".CLM"), Qt::CaseInsensitive) ||
           file.endsWith(QStringLiteral(".CRL"), Qt::CaseInsensitive);
}

QString CommandLineUsage()
{
    return QStringLiteral("使い方: hytrace [OPTIONS] [FILE]\n"
                          "簡易揚水試験（回復法）の解析プログラムのウィンドウを開きます。\n"
                          "FILE を指定すると、その試験ファイル (.HYT) を「開く」と同じように開きます。\n"
                          "地層区分ファイル (.CLM、.CRL) は地層区分の編集ウィンドウで開きます。\n"
                          "  --help       この使い方を表示して終了\n"
                          "  --version    版数とライセンスを表示して終了\n"
                          "  --           これ以降の引数をファイル名として扱う\n"
                          "ファイルを読めないときはその理由を表示し、新規データで始めます。\n");
}
