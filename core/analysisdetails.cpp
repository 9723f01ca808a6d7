// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/analysisdetails.h"

#include <algorithm>

int UsableReadingCount(const TestRecord &record)
{
    int used = 0;
    const int rows = std::clamp(record.RecRowCount, 0, MaxReading);
    for (int i = 1; i <= rows; ++i)
        if (!record.isIgnored(static_cast<size_t>(i))) ++used;
    return used;
}

std::vector<FitPointsConductivity> ConductivityByFitPoints(const TestRecord &record,
                                                           const AnalysisResult &derived)
{
    std::vector<FitPointsConductivity> row;
    const int last = std::min(UsableReadingCount(record), LastSensitivityFitPoints);
    for (int n = FirstSensitivityFitPoints; n <= last; ++n)
        row.push_back({n, ConductivityWithFitPoints(record, derived, n)});
    return row;
}

AnalysisDetails AnalyseInDetail(const TestRecord &derivedRecord, const AnalysisResult &derived)
{
    AnalysisDetails d{derivedRecord, derived, false, {}, {}};
    if (d.record.analysisImpossible()) {
        d.fit.failure = FitFailure::MarkedImpossible;
        return d;
    }
    d.fitted = FitRecovery(d.record, d.result, &d.fit);
    d.byFitPoints = ConductivityByFitPoints(d.record, d.result);
    return d;
}

QString FitFailureText(FitFailure failure)
{
    switch (failure) {
    case FitFailure::None:
        return {};
    case FitFailure::MarkedImpossible:
        return QStringLiteral("「解析不能」が指定されています。");
    case FitFailure::BadFitPoints:
        return QStringLiteral("近似点数が数値ではありません。");
    case FitFailure::TooFewReadings:
        return QStringLiteral("解析に使用する回復水位の読みが近似点数より少なく、直線を引けません。");
    case FitFailure::AbscissaNotPositive:
        return QStringLiteral("横軸の値 (t/t' または t') が正でない読みがあり、対数をとれません。");
    case FitFailure::EqualAbscissas:
        return QStringLiteral("横軸の値がすべて等しい区間があり、直線を引けません。");
    case FitFailure::Flat:
        return QStringLiteral("どの区間も傾きが 0 で、ΔS' が求まりません。");
    case FitFailure::NoPumpingTime:
        return QStringLiteral("揚（注）水の時間が 0 で、平均水量が求まりません。");
    case FitFailure::NoConductivity:
        return QStringLiteral(
            "試験区間の長さが 0 か、透水係数が正になりません (深度の上下や水量を確かめてください)。");
    }
    return {};
}
