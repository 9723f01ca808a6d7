// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery analysis shown in full: the windows the moving fit tried, the one it chose, and how k
// moves with the number of fit points. Works on copies; the test itself is not touched.
#pragma once

#include "core/analysis.h"

#include <QString>
#include <vector>

// The fit-point counts of the sensitivity row: 3 up to the used readings, at most 10.
inline constexpr int FirstSensitivityFitPoints = 3;
inline constexpr int LastSensitivityFitPoints = 10;

// k of one fit-point count; not a number where that fit fails.
struct FitPointsConductivity
{
    int fitPoints = 0;
    double conductivity = 0;
};

// The readings 1..RecRowCount of the record that are not marked to be ignored.
int UsableReadingCount(const TestRecord &record);

// k for every count from 3 up to the usable readings (at most 10), each fitted with the same rule on
// a copy of the derived record.
std::vector<FitPointsConductivity> ConductivityByFitPoints(const TestRecord &record,
                                                           const AnalysisResult &derived);

struct AnalysisDetails
{
    TestRecord record;     // after the fit: FitPoints 4 for 0 or 1, 999 when the fit failed; the k texts
    AnalysisResult result; // the derived values and the fit's
    bool fitted = false;   // the test's own fit gave k
    FitDetails fit;        // failure MarkedImpossible, and no window, for a test marked as not analysable
    std::vector<FitPointsConductivity> byFitPoints; // empty for a marked test
};

// The fit of a derived record as the data sheet runs it (none for a test marked as not analysable),
// with its windows and the sensitivity row.
AnalysisDetails AnalyseInDetail(const TestRecord &derivedRecord, const AnalysisResult &derived);

// Why the fit gave no k, in a sentence for the engineer; empty for FitFailure::None.
QString FitFailureText(FitFailure failure);
