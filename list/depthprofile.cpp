// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/depthprofile.h"

#include "core/analysisdetails.h"
#include "core/certainty.h"
#include "core/session.h"
#include "list/evaluation.h"

#include <QFileInfo>
#include <algorithm>

QString ProfileReasonText(FitFailure failure)
{
    if (failure == FitFailure::MarkedImpossible) return QStringLiteral("解析不能 (解析不能の指定あり)");
    QString why = FitFailureText(failure);
    if (why.endsWith(u'。')) why.chop(1);
    return QStringLiteral("解析不能: ") + why;
}

std::vector<BoreholeProfile> CollectDepthProfiles(ListRun &run)
{
    KeepRunSelection(run);
    std::vector<BoreholeProfile> profiles;
    WalkSelection(run, [&](int row, FitFailure failure) {
        const TestRecord &record = run.session.test;
        const AnalysisResult &analysis = run.session.analysis;
        const QString borehole = record.BoreholeNo.trimmed();
        auto profile = std::find_if(profiles.begin(), profiles.end(),
                                    [&](const BoreholeProfile &p) { return p.borehole == borehole; });
        if (profile == profiles.end()) {
            profiles.push_back({borehole, {}, {}, false, {}});
            profile = profiles.end() - 1;
        }
        if (profile->survey.isEmpty()) profile->survey = record.SurveyName.trimmed();
        // The stratum names of the list come from the table in force when the row names a file.
        if (!profile->hasStrata && !run.boxes.rows[static_cast<size_t>(row)].StratumFile.isEmpty()) {
            profile->hasStrata = true;
            profile->strata = run.strata.table;
        }
        ProfileTest test;
        test.fileName = QFileInfo(run.session.document.CurrentFilePath).fileName();
        test.top = record.DepthTop;
        test.bottom = record.DepthBottom;
        test.recoveredLevel = LastRecoveryLevel(record);
        test.analysable = !record.analysisImpossible();
        if (test.analysable) {
            const ConductivityInterval interval = ConductivityBounds(record, analysis);
            test.k = analysis.Conductivity;
            test.kLow = interval.kLow;
            test.kHigh = interval.kHigh;
        } else {
            test.reason = ProfileReasonText(failure);
        }
        profile->tests.push_back(test);
        return true;
    });
    return profiles;
}
