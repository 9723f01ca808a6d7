// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-icon OUTDIR: writes the program's icon for installation, hytrace.svg and hytrace-N.png for
// the icon theme's fixed sizes N, and hytrace.ico, the icon file of the Windows programs' resources.
#include "app/appicon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int Sizes[] = {16, 32, 48, 64, 128, 256};

void appendLittleEndian16(QByteArray &out, int v)
{
    char b[2];
    qToLittleEndian(static_cast<quint16>(v), b);
    out.append(b, 2);
}

void appendLittleEndian32(QByteArray &out, qint64 v)
{
    char b[4];
    qToLittleEndian(static_cast<quint32>(v), b);
    out.append(b, 4);
}

// An icon file of PNG images, one a size: its directory (the count, then one entry a size with the
// image's place in the file) and the images.
QByteArray iconFile()
{
    QList<QByteArray> images;
    for (int size : Sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        AppIconImage(size).save(&buffer, "PNG");
        images.append(png);
    }
    QByteArray out;
    appendLittleEndian16(out, 0); // reserved
    appendLittleEndian16(out, 1); // an icon
    appendLittleEndian16(out, static_cast<int>(images.size()));
    qint64 offset = 6 + 16 * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = Sizes[i];
        out.append(static_cast<char>(size >= 256 ? 0 : size)); // 0 stands for 256
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0');
        appendLittleEndian16(out, 1);  // planes
        appendLittleEndian16(out, 32); // bits a pixel
        appendLittleEndian32(out, images[i].size());
        appendLittleEndian32(out, offset);
        offset += images[i].size();
    }
    for (const QByteArray &png : images)
        out += png;
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: hytrace-icon OUTDIR\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;
    if (!writeFile(out.filePath(QStringLiteral("hytrace.svg")), AppIconSvg().toUtf8())) return 1;
    for (int size : Sizes)
        if (!AppIconImage(size).save(out.filePath(QStringLiteral("hytrace-%1.png").arg(size)))) return 1;
    return writeFile(out.filePath(QStringLiteral("hytrace.ico")), iconFile()) ? 0 : 1;
}
