// SPDX-License-Identifier: GPL-3.0-or-later
// The comment text: a short block of fixed Japanese phrases for every tested interval of the
// selection, saying how much water moved, how permeable the ground is, where the water stood,
// whether the head points to confined water, and in which stratum the interval lies.
#pragma once

#include "list/evaluation.h"

#include <QString>
#include <vector>

inline constexpr int MaxCommentIntervals = 401;

struct CommentInterval
{
    QString borehole; // BoreholeNo without blanks around it
    int row = 0;      // selection row 0..4
    float top = 0, bottom = 0, middle = 0;
    bool injection = false;
    float rate = 0;   // the list's rate; the mean rate for an interval of no length, 0 without pumping time
    float kValue = 0; // cm/sec; 0 when the test cannot be analysed
    QString kText;    // mantissa, "E" or "×10", exponent
    float stableLevel = 0;
    float recoveryLevel = 0;
    QString stratum;
};

struct CommentOptions
{
    bool exponentE = false; // KExponentStyle 1
    bool clayGround = false;
};

// The words of the classes, each returned whole.
QString RateWords(float rate, bool injection); // from "極めて多い。" to "極めて浸透しない。"
QString KWords(float kValue, bool clayGround); // for k > 0
QString KWordsNotAnalysable(float rate, bool clayGround); // for k = 0, after "計算不能で"
QString RecoveryWords(const CommentInterval &interval);
int HeadGrade(const std::vector<CommentInterval> &intervals, size_t k); // 0, 1 or 2
QString HeadSentence(int grade);

// The interval of the loaded, analysed test.
CommentInterval MakeCommentInterval(const TestRecord &record, const AnalysisResult &analysis, int row,
                                    bool perMetre, const CommentOptions &options, bool withStratum,
                                    const StratumTable &table);

// The text of interval k (LF between its lines, no line end after it).
QString CommentBlock(const std::vector<CommentInterval> &intervals, size_t k, bool clayGround);

// The whole file: every block followed by CR LF, then "Created by Hytrace/" + owner line and CR LF.
QString CommentFileText(const std::vector<CommentInterval> &intervals, bool clayGround,
                        const QString &ownerLine);

// Saves the selection (unless the run says not to), walks it and returns the comment file's text.
// Intervals beyond the 401st are counted in *leftOut and not written.
QString MakeCommentText(ListRun &run, int *leftOut = nullptr);
