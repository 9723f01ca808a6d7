#include "textfile.h"

#include "cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

bool ReadCp932File(const QString &path, QString *text, QString *error)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("ファイルを開けません: %1").arg(path));
        return false;
    }
    if (f.size() > MaxTextFileBytes) {
        setError(error, QStringLiteral("ファイルが大きすぎます: %1").arg(path));
        return false;
    }
    const QByteArray bytes = f.read(MaxTextFileBytes + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > MaxTextFileBytes) {
        setError(error, QStringLiteral("ファイルを読めません: %1").arg(path));
        return false;
    }
    auto decoded = Cp932::decode(bytes);
    if (!decoded) {
        setError(error, QStringLiteral("シフトJIS(コードページ932)のテキストではありません: %1").arg(path));
        return false;
    }
    *text = *decoded;
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("ファイル名がありません。"));
        return false;
    }
    if (QFileInfo(path).isDir()) {
        setError(error, QStringLiteral("フォルダには書き込めません: %1").arg(path));
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("ファイルを作成できません: %1\n%2").arg(path, f.errorString()));
        return false;
    }
    // QSaveFile buffers: a write the disk refuses (full, over a size limit) shows only when the buffer
    // is flushed, and commit() would still put the short file in place of the old one. Flush and check
    // before committing.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        setError(error, QStringLiteral("ファイルに書き込めません: %1\n%2").arg(path, f.errorString()));
        return false;
    }
    if (!f.commit()) {
        setError(error, QStringLiteral("ファイルを保存できません: %1\n%2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool WriteCp932File(const QString &path, const QString &text, QString *error)
{
    auto bytes = Cp932::encode(text);
    if (!bytes) {
        setError(error, QStringLiteral("シフトJIS(コードページ932)で保存できない文字があります。"));
        return false;
    }
    return WriteFileAtomically(path, *bytes, error);
}
