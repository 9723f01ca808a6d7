// SPDX-License-Identifier: GPL-3.0-or-later
// The one current test: identity, depths and levels, test kind, method, fit points, notes, the rate
// rows (row 0 is the start of pumping) and the recovery readings (reading 0 is the moment the pump
// stops), the row counts and the three result texts of the last analysis.
//
// Units: depths and water levels metres below ground level, times minutes, volumes litres.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int MaxRateRow = 20;               // rate rows 0..20 fit the record
inline constexpr int MaxReading = 100;              // readings 0..100 fit the record
inline constexpr int WindowRateRows = 8;            // the main window shows rate rows 1..8
inline constexpr int WindowRecoveryRows = 30;       // and recovery rows 0..29
inline constexpr float AnalysisImpossible = 999.0f; // FitPoints value of a test that cannot be analysed

struct TestRecord
{
    QString SurveyName;
    QString BoreholeNo;
    float DepthTop = 0;
    float DepthBottom = 0;
    float InitialLevel = 0;
    float StableLevel = 0;
    int16_t TestKind = 0;      // 0 pumping, 1 injection
    int16_t Method = 0;        // 0 recovery formula (t/t'), 1 simplified Jacob (t')
    int16_t DefaultMethod = 0; // the method given to headerless files
    float FitPoints = 4;       // readings in each regression window; 999 = analysis impossible
    QString Notes;             // line breaks held as CR LF
    int RateRowCount = 0;
    std::array<float, MaxRateRow + 1> RateTime{};
    std::array<float, MaxRateRow + 1> RateVolume{};
    int RecRowCount = 0;
    std::array<float, MaxReading + 1> RecTime{};
    std::array<float, MaxReading + 1> RecLevel{};
    std::array<int16_t, MaxReading + 1> RecIgnore{};
    QString RateText;
    QString KMantissaText;
    QString KExponentText;

    bool analysisImpossible() const { return FitPoints == AnalysisImpossible; }
    // The test file holds the kind, the method and the ignore marks as 0 or 1; these read them.
    bool isInjection() const { return TestKind == 1; }
    bool usesSimplifiedJacob() const { return Method == 1; }
    bool isIgnored(size_t reading) const { return RecIgnore[reading] != 0; }
};

// The record as the program starts: method from the settings file (else 0), four fit points, the
// notes "特記事項", everything else zero or empty.
void ResetTestRecordAtStartUp(TestRecord &record, int16_t method);

// The clear of the new-test command: survey name, borehole number, method, DefaultMethod, RecIgnore[0],
// the result texts and the row counts stay; depths, levels and rows are zero, FitPoints 4, pumping,
// the notes "特記事項".
void ClearTestRecord(TestRecord &record);

// Fixed texts chosen by the test kind or the method.
QString VolumeWord(int testKind);   // "揚水量" / "注水量"
QString AbscissaTitle(int method);  // "t/t'" / "t (分)"
QString SinceStopLabel(int method); // "t'(分)" / "t(分)"
QString ElapsedLabel(int method);   // "t(分)" / "t'(分)"

inline const QString DefaultNotes = QStringLiteral("特記事項");

// The standard reading times in minutes by index 1..29; indices 26..29 (and 0) hold no time.
extern const std::array<float, WindowRecoveryRows> PresetRecoveryTimes;
// The text the default-times button writes into the time box of recovery row i (1..29): the preset
// time with the mask "0.00", or empty where the row has none.
QString PresetTimeText(int row);
