// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clioutput.h"

#include "core/cp932.h"
#include "core/filenames.h"
#include "core/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Standard output is lost once: the first failure is told, later ones would only repeat it.
bool lostTold = false;

QString lostReason(int error)
{
    if (error != 0)
        return QStringLiteral("標準出力に書き込めません: ") + QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("標準出力に書き込めません (出力先がいっぱいか、閉じています)。");
}

void tellLost(int error)
{
    if (lostTold) return;
    lostTold = true;
    std::fprintf(stderr, "%s\n", qPrintable(lostReason(error)));
}

// The bytes to standard output, flushed; the error number when they did not all arrive, else 0 (-1
// when the system gave no number).
int writeAll(const QByteArray &bytes)
{
    errno = 0;
    const size_t n = static_cast<size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, n, stdout) == n && std::fflush(stdout) == 0) return 0;
    return errno != 0 ? errno : -1;
}
} // namespace

bool IsStandardOutput(const QString &output)
{
    return output == u"-";
}

bool IsPdfName(const QString &output)
{
    return output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

bool IsPngName(const QString &output)
{
    return output.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

QString OutputNotWritten(const QString &output, const QString &why)
{
    return QStringLiteral("出力ファイルを書けません: ") + output + (why.isEmpty() ? QString() : u'\n' + why);
}

bool WriteStandardOutput(const QByteArray &bytes)
{
    const int error = writeAll(bytes);
    if (error != 0) tellLost(error > 0 ? error : 0);
    return error == 0;
}

bool StandardOutputComplete()
{
    errno = 0;
    // A write that failed earlier leaves the stream's error mark even when the last flush succeeds.
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout)) return true;
    tellLost(flushed ? 0 : errno);
    return false;
}

bool WriteTextOutput(const QString &output, const QString &text, QString *error)
{
    if (!IsStandardOutput(output)) return WriteCp932File(output, text, error);
    const auto bytes = Cp932::encode(text);
    if (!bytes) {
        *error = QStringLiteral("シフトJIS(コードページ932)で書けない文字があります。");
        return false;
    }
    const int lost = writeAll(*bytes);
    if (lost != 0) {
        *error = lostReason(lost > 0 ? lost : 0);
        lostTold = true; // the caller tells it
        return false;
    }
    return true;
}

bool OutputIsAnInput(const QString &output, const QStringList &inputs)
{
    if (IsStandardOutput(output)) return false;
    for (const QString &input : inputs) {
        if (!IsSameFile(output, input)) continue;
        std::fprintf(stderr, "出力先 %s は読むファイル %s と同じファイルです。何も書き出しません。\n",
                     qPrintable(output), qPrintable(input));
        return true;
    }
    return false;
}
