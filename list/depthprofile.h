// SPDX-License-Identifier: GPL-3.0-or-later
// k against depth for each borehole of a result list: the tests of the selection rows grouped by
// their borehole number, each with its interval, its k and the 95 % interval of k, or why it has none,
// its recovered water level, and the stratum table its row names the layers by.
#pragma once

#include "core/analysis.h"
#include "strata/stratumfile.h"

#include <QString>
#include <cmath>
#include <vector>

struct ListRun;

struct ProfileTest
{
    QString fileName; // "BH1-03.HYT"
    float top = 0;    // DepthTop, m below ground level
    float bottom = 0; // DepthBottom
    bool analysable = false;
    double k = std::nan("");     // cm/sec
    double kLow = std::nan("");  // the 95 % interval of k; not a number where there is none
    double kHigh = std::nan(""); // not a number also where the interval of Δs' reaches 0
    QString reason;              // why the test has no k, for the page: "解析不能: …"
    float recoveredLevel = 0;    // the last recovery reading, m below ground level
};

struct BoreholeProfile
{
    QString borehole;               // the borehole number, blanks at either end left off
    QString survey;                 // the survey name of its first test that has one
    std::vector<ProfileTest> tests; // in the order of the list
    bool hasStrata = false;         // a row of the borehole names a stratum file
    StratumTable strata;            // the table the list names that row's layers by
};

// The word for a test without k on the profile: the reason the fit gives, or that the test is marked.
QString ProfileReasonText(FitFailure failure);

// Walks the selection rows of the run as the result list does (the selection is kept first, as by the
// list) and groups every readable test by its borehole number, boreholes in the order of their first
// test. Nothing is left out for the list's 201 lines.
std::vector<BoreholeProfile> CollectDepthProfiles(ListRun &run);
