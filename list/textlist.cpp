// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/textlist.h"

#include "core/textfile.h"

#include <algorithm>

namespace {
const QString Crlf = QStringLiteral("\r\n");

// The borehole column is as wide as the longest number, up to 40 places. A longer number is written
// whole and pushes the rest of its own line to the right, so that one long number does not widen every
// line of the list.
constexpr int WidestBoreholeColumn = 40;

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
    const int boreholeWidth = std::min(list.BoreholeWidth, WidestBoreholeColumn);
    QString text = list.ListTitle + Crlf;
    text += QStringLiteral("孔番") + blanks(boreholeWidth - 4) +
            QStringLiteral("      試験深度    揚(注)水量  透水係数   平衡水位  回復水位  地層区分") + Crlf;
    text +=
        blanks(boreholeWidth) +
        (perMetre ? QStringLiteral("       (GL-m)   \u3000(l/min/m)\u3000 k(cm/sec)   (GL-m)    (GL-m)")
                  : QStringLiteral("       (GL-m)   \u3000 (l/min) \u3000 k(cm/sec)   (GL-m)    (GL-m)")) +
        Crlf;
    const int count = std::clamp(list.LineCount, 0, MaxListLines);
    for (int i = 0; i < count; ++i)
        text += TextResultListLine(list.Lines[static_cast<size_t>(i)], boreholeWidth) + Crlf;
    return text;
}

bool WriteTextResultList(const QString &path, const ListState &list, bool perMetre, QString *error)
{
    return WriteCp932File(path, TextResultListText(list, perMetre), error);
}
