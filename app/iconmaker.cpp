// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-icon OUTDIR: writes the program's icon for installation, hytrace.svg and hytrace-N.png for
// the icon theme's fixed sizes N.
#include "appicon.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: hytrace-icon OUTDIR\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;
    QFile svg(out.filePath(QStringLiteral("hytrace.svg")));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(AppIconSvg().toUtf8()) < 0)
        return 1;
    for (int size : {16, 32, 48, 64, 128, 256})
        if (!AppIconImage(size).save(out.filePath(QStringLiteral("hytrace-%1.png").arg(size)))) return 1;
    return 0;
}
