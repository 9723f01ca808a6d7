// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the test-file reader, decoded as the reader of a file decodes them.
// A record that reads must write, and the written file must read back with the same texts, counts
// and marks; its analysis runs as the result list runs it. The text also goes through the number
// rule and a mask, as a box would.
#include "core/analysis.h"
#include "core/numbers.h"
#include "core/testfile.h"
#include "fuzz/fuzzinput.h"

#include <cmath>

namespace {

void readAndRoundTrip(const QString &text)
{
    TestRecord record;
    ResetTestRecordAtStartUp(record, 0);
    const TestRecord before = record;
    const TestFileReadResult read = ReadTestText(text, record);
    if (!read.ok) {
        check(record.SurveyName == before.SurveyName && record.Notes == before.Notes &&
              record.RateRowCount == before.RateRowCount && record.RecRowCount == before.RecRowCount);
        return;
    }
    check(record.RateRowCount >= 0 && record.RateRowCount <= MaxRateRow);
    check(record.RecRowCount >= 0 && record.RecRowCount <= MaxReading);

    QString error;
    const QString written = TestFileText(record, &error);
    check(!written.isEmpty());
    checkWritable(written);
    TestRecord again;
    ResetTestRecordAtStartUp(again, 0);
    const TestFileReadResult reread = ReadTestText(written, again);
    check(reread.ok && reread.variant == TestFileVariant::HYT002);
    check(again.SurveyName == record.SurveyName && again.BoreholeNo == record.BoreholeNo &&
          again.Notes == record.Notes && again.RateText == record.RateText &&
          again.KMantissaText == record.KMantissaText && again.KExponentText == record.KExponentText);
    check(again.RateRowCount == record.RateRowCount && again.RecRowCount == record.RecRowCount &&
          again.TestKind == record.TestKind && again.Method == record.Method);
    for (int i = 1; i <= record.RecRowCount; ++i)
        check(again.RecIgnore[i] == record.RecIgnore[i]);

    AnalysisResult result;
    DeriveFromRecord(record, result);
    if (!record.analysisImpossible()) {
        const bool fitted = FitRecovery(record, result);
        check(fitted != record.analysisImpossible());
        if (fitted)
            check(std::isfinite(result.Conductivity) && result.Conductivity > 0 &&
                  !record.KMantissaText.isEmpty() && !record.KExponentText.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = decodedInput(data, size);
    if (!text) return 0;
    readAndRoundTrip(*text);
    const QString box = text->left(64);
    const QString masked = ApplyMask(box, Mask::D3);
    check(masked == box || NumberOfText(masked) == NumberOfText(FormatMask(NumberOfText(box), Mask::D3)));
    return 0;
}
