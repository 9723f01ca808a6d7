// SPDX-License-Identifier: GPL-3.0-or-later
#include "textlist.h"

#include "textfile.h"

#include <algorithm>

namespace {
const QString Crlf = QStringLiteral("\r\n");

QString blanks(int count)
{
    return QString(std::max(count, 0), u' ');
}
} // namespace

QString TextResultListLine(const ListLine &line, int boreholeWidth)
{
    return line[ColBorehole].leftJustified(boreholeWidth, u' ') + blanks(2) + line[ColDepthTop] +
           line[ColDepthBottom] + blanks(2) + line[ColRate] + blanks(2) + line[ColKMantissa] +
           line[ColKExponent] + blanks(3) + line[ColStableLevel] + blanks(4) + line[ColRecoveryLevel] +
           blanks(3) + line[ColStratum];
}

QString TextResultListText(const ListState &list, bool perMetre)
{
    QString text = list.ListTitle + Crlf;
    text += QStringLiteral("孔番") + blanks(list.BoreholeWidth - 4) +
            QStringLiteral("      試験深度    揚(注)水量  透水係数   平衡水位  回復水位  地層区分") + Crlf;
    text +=
        blanks(list.BoreholeWidth) +
        (perMetre ? QStringLiteral("       (GL-m)   \u3000(l/min/m)\u3000 k(cm/sec)   (GL-m)    (GL-m)")
                  : QStringLiteral("       (GL-m)   \u3000 (l/min) \u3000 k(cm/sec)   (GL-m)    (GL-m)")) +
        Crlf;
    const int count = std::clamp(list.LineCount, 0, MaxListLines);
    for (int i = 0; i < count; ++i)
        text += TextResultListLine(list.Lines[static_cast<size_t>(i)], list.BoreholeWidth) + Crlf;
    return text;
}

bool WriteTextResultList(const QString &path, const ListState &list, bool perMetre, QString *error)
{
    return WriteCp932File(path, TextResultListText(list, perMetre), error);
}
