// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/comment.h"

#include "core/analysis.h"
#include "core/numbers.h"
#include "core/session.h"
#include "strata/stratumfile.h"

#include <cmath>

namespace {
QString number(float value)
{
    return FormatMask(value, Mask::D2);
}

// Blanks around a borehole number do not count; a full-width blank is part of the name.
QString withoutBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

bool firstOfBorehole(const std::vector<CommentInterval> &intervals, size_t k)
{
    return k == 0 || intervals[k].borehole.compare(intervals[k - 1].borehole, Qt::CaseInsensitive) != 0;
}
} // namespace

QString RateWords(float rate, bool injection)
{
    const float r = std::fabs(rate);
    if (r >= 5.0f) return QStringLiteral("極めて多い。");
    if (r >= 2.0f) return QStringLiteral("多い。");
    if (r >= 0.5f) return QStringLiteral("それほど多くない。");
    if (r >= 0.1f) return QStringLiteral("少ない。");
    if (r > 0.0f) return QStringLiteral("極めて少ない。");
    return injection ? QStringLiteral("極めて浸透しない。") : QStringLiteral("極めて可採水は認められない。");
}

QString KWords(float k, bool clayGround)
{
    if (clayGround) {
        if (k >= 0.01f) return QStringLiteral("粘性土地盤としてはかなり易透水性である。");
        if (k >= 0.0001f) return QStringLiteral("粘性土地盤としては易透水性である。");
    } else {
        if (k >= 0.1f) return QStringLiteral("かなり易透水性である。");
        if (k >= 0.001f) return QStringLiteral("易透水性である。");
    }
    if (k >= 0.00001f) return QStringLiteral("難透水性である。");
    if (k >= 0.0000001f) return QStringLiteral("かなり難透水性である。");
    return QStringLiteral("ほぼ不透水である。");
}

QString KWordsNotAnalysable(float rate, bool clayGround)
{
    // Much water moved: permeable ground, worded for clay ground as the table of k does.
    if (std::fabs(rate) >= 1.0f)
        return (clayGround ? QStringLiteral("粘性土地盤としては") : QString()) +
               QStringLiteral("かなり易透水性である。");
    return QStringLiteral("ほぼ不透水である。");
}

QString RecoveryWords(const CommentInterval &in)
{
    const float L = in.recoveryLevel, T = in.top, S = in.stableLevel;
    if (in.injection) {
        if (L < 1.0f || L < 0.1f * T) return QStringLiteral("低下しない。");
        if (L < 1.5f || L < 0.3f * T) return QStringLiteral("あまり低下しない。");
        if (L < 0.8f * S) return QStringLiteral("低い。");
        return QStringLiteral("極めて低い。");
    }
    if (L < 1.0f || L < 0.2f * T) return QStringLiteral("極めて高い。");
    if (L < 2.0f || L < 0.5f * T) return QStringLiteral("高い。");
    if (L < 0.9f * S) return QStringLiteral("低い。");
    return QStringLiteral("極めて低い。");
}

int HeadGrade(const std::vector<CommentInterval> &intervals, size_t k)
{
    const CommentInterval &in = intervals[k];
    int grade = 0;
    if (in.injection) return grade;
    for (size_t m = 0; m < intervals.size(); ++m) {
        const CommentInterval &upper = intervals[m];
        if (m == k || upper.row != in.row || !(upper.middle < in.middle)) continue;
        if (!(upper.recoveryLevel > in.recoveryLevel)) continue;
        const bool wellAbove = upper.recoveryLevel - in.recoveryLevel > 0.5f;
        if (wellAbove && (upper.injection || upper.kValue >= 0.00001f))
            grade = 2;
        else if (grade == 0)
            grade = 1;
    }
    return grade;
}

QString HeadSentence(int grade)
{
    switch (grade) {
    case 2:
        return QStringLiteral("水頭は上位区間より明らかに高く被圧水の可能性が大きい。");
    case 1:
        return QStringLiteral("水頭は上位区間より高く被圧水の可能性がある。");
    default:
        return QStringLiteral("水頭は上位区間より低い。");
    }
}

CommentInterval MakeCommentInterval(const TestRecord &record, const AnalysisResult &analysis, int row,
                                    bool perMetre, const CommentOptions &options, bool withStratum,
                                    const StratumTable &table)
{
    CommentInterval in;
    in.borehole = withoutBlanks(record.BoreholeNo);
    in.row = row;
    in.top = record.DepthTop;
    in.bottom = record.DepthBottom;
    in.middle = (record.DepthTop + record.DepthBottom) / 2.0f;
    in.injection = record.isInjection();
    // An interval of no length has no rate per metre: its words follow the mean rate. A test with
    // no pumping time has no rate at all and is worded as one that moved no water.
    float rate = ListRate(record, analysis, perMetre);
    if (!std::isfinite(rate)) rate = analysis.MeanRate;
    in.rate = std::isfinite(rate) ? rate : 0.0f;
    if (!record.analysisImpossible()) {
        in.kValue =
            static_cast<float>(NumberOfText(QString(record.KMantissaText + u'E' + record.KExponentText)));
        in.kText = record.KMantissaText + KExponentJoin(options.exponentE) + record.KExponentText;
    }
    in.stableLevel = record.StableLevel;
    in.recoveryLevel = LastRecoveryLevel(record);
    if (withStratum) in.stratum = StratumText(table, record.DepthTop, record.DepthBottom);
    return in;
}

QString CommentBlock(const std::vector<CommentInterval> &intervals, size_t k, bool clayGround)
{
    const CommentInterval &in = intervals[k];
    const bool first = firstOfBorehole(intervals, k);
    QString text;
    if (first) text += u'・' + in.borehole + u'\n';
    text += QStringLiteral("　(深度") + number(in.top) + u'～' + number(in.bottom) + QStringLiteral("ｍ)\n");

    text += u'　';
    text += (in.injection ? QStringLiteral("注水量は") : QStringLiteral("揚水量は")) +
            number(std::fabs(in.rate)) + QStringLiteral("(l/min)と") + RateWords(in.rate, in.injection);
    text += QStringLiteral("透水係数は");
    if (in.kValue != 0.0f)
        text += in.kText + QStringLiteral("(cm/sec)で") + KWords(in.kValue, clayGround);
    else
        text += QStringLiteral("計算不能で") + KWordsNotAnalysable(in.rate, clayGround);
    text += u'\n';

    text += QStringLiteral("　平衡水位は") + number(in.stableLevel) + QStringLiteral("ｍ。回復水位は") +
            number(in.recoveryLevel) + QStringLiteral("ｍと") + RecoveryWords(in);
    if (!first) text += HeadSentence(HeadGrade(intervals, k));
    if (!in.stratum.isEmpty())
        text += QStringLiteral("\n　この区間は") + in.stratum + QStringLiteral("に当たる。");
    return text;
}

QString CommentFileText(const std::vector<CommentInterval> &intervals, bool clayGround,
                        const QString &ownerLine)
{
    QString text;
    for (size_t k = 0; k < intervals.size(); ++k)
        text += CommentBlock(intervals, k, clayGround) + QStringLiteral("\r\n");
    return text + QStringLiteral("Created by Hytrace/") + ownerLine + QStringLiteral("\r\n");
}

QString MakeCommentText(ListRun &run, int *leftOut)
{
    KeepRunSelection(run);
    const bool perMetre = run.session.ratesPerMetre();
    CommentOptions options;
    options.exponentE = run.session.settings.writesExponentE();
    options.clayGround = run.list.clayGround();
    std::vector<CommentInterval> intervals;
    const int dropped = WalkSelection(run, [&](int r) {
        const bool withStratum = !run.boxes.rows[static_cast<size_t>(r)].StratumFile.isEmpty();
        intervals.push_back(MakeCommentInterval(run.session.test, run.session.analysis, r, perMetre, options,
                                                withStratum, run.strata.table));
        return intervals.size() < static_cast<size_t>(MaxCommentIntervals);
    });
    if (leftOut) *leftOut = dropped;
    return CommentFileText(intervals, options.clayGround, run.session.OwnerLine);
}
