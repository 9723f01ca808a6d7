// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/csvlist.h"

#include "core/analysis.h"
#include "core/certainty.h"
#include "core/numbers.h"
#include "core/textfile.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const QString Crlf = QStringLiteral("\r\n");

QString joined(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted << CsvField(f);
    return quoted.join(u',');
}

// A bound of the interval of k as a number of the k column's form; empty where there is none.
QString conductivityBoundText(double k)
{
    if (!(k > 0) || !std::isfinite(k)) return {};
    QString mantissa, exponent;
    ConductivityTexts(static_cast<float>(k), &mantissa, &exponent);
    return ConductivityNumberText(mantissa, exponent);
}
} // namespace

QString CsvField(const QString &text)
{
    const bool needsQuotes =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!needsQuotes) return text;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString CsvTextField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStarts.contains(text.front())) return CsvField(text);
    QString doubled = u'\'' + text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString ConductivityNumberText(const QString &mantissa, const QString &exponent)
{
    QString m = mantissa;
    int e = exponent.toInt();
    if (m == u"10.00") {
        m = QStringLiteral("1.00");
        ++e;
    }
    return m + QStringLiteral("E") + (e < 0 ? u'-' : u'+') +
           QString::number(std::abs(e)).rightJustified(2, u'0');
}

QString CsvListRow(const TestRecord &record, const AnalysisResult &analysis, bool perMetre,
                   const QString &stratum, const QString &path)
{
    const float rate = ListRate(record, analysis, perMetre);
    const ConductivityInterval interval = ConductivityBounds(record, analysis);
    return QStringList{CsvTextField(record.BoreholeNo),
                       CsvField(FormatMask(record.DepthTop, Mask::D2)),
                       CsvField(FormatMask(record.DepthBottom, Mask::D2)),
                       CsvTextField(record.isInjection() ? QStringLiteral("注水") : QStringLiteral("揚水")),
                       CsvField(std::isfinite(rate) ? FormatMask(rate, Mask::D3) : QString()),
                       CsvField(record.analysisImpossible()
                                    ? QString()
                                    : ConductivityNumberText(record.KMantissaText, record.KExponentText)),
                       CsvField(conductivityBoundText(interval.kLow)),
                       CsvField(conductivityBoundText(interval.kHigh)),
                       CsvField(FormatMask(record.InitialLevel, Mask::D2)),
                       CsvField(FormatMask(record.StableLevel, Mask::D2)),
                       CsvField(FormatMask(LastRecoveryLevel(record), Mask::D2)),
                       CsvTextField(stratum),
                       CsvTextField(path)}
        .join(u',');
}

QString CsvListHeader(bool perMetre)
{
    return joined({QStringLiteral("孔番"), QStringLiteral("試験深度上端 (GL-m)"),
                   QStringLiteral("試験深度下端 (GL-m)"), QStringLiteral("試験"),
                   perMetre ? QStringLiteral("揚(注)水量 (l/min/m)") : QStringLiteral("揚(注)水量 (l/min)"),
                   QStringLiteral("透水係数 k (cm/sec)"), QStringLiteral("k の95%信頼区間 下限 (cm/sec)"),
                   QStringLiteral("k の95%信頼区間 上限 (cm/sec)"), QStringLiteral("試験前水位 (GL-m)"),
                   QStringLiteral("平衡水位 (GL-m)"), QStringLiteral("回復水位 (GL-m)"),
                   QStringLiteral("地層区分"), QStringLiteral("ファイル")});
}

QByteArray CsvResultListBytes(const ListState &list, bool perMetre)
{
    QString text = CsvListHeader(perMetre) + Crlf;
    const int count = std::clamp(list.LineCount, 0, MaxListLines);
    for (int i = 0; i < count; ++i)
        text += list.CsvRows[static_cast<size_t>(i)] + Crlf;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WriteCsvResultList(const QString &path, const ListState &list, bool perMetre, QString *error)
{
    return WriteFileAtomically(path, CsvResultListBytes(list, perMetre), error);
}
