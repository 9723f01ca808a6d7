// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/testfile.h"

#include "core/cp932.h"
#include "core/fields.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/platform.h"
#include "core/textfile.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace {

const QString CrLf = QStringLiteral("\r\n");

TestFileReadResult failed(TestFileVariant v, const QString &why)
{
    TestFileReadResult r;
    r.ok = false;
    r.variant = v;
    r.error = why;
    return r;
}

// A single-precision field: the number must be finite as a single.
std::optional<float> single(std::optional<double> v)
{
    if (!v) return std::nullopt;
    const double d = *v;
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// The comma variants "HYT002", "HYT001" and headerless, read as one sequence of items.
TestFileReadResult readCommaVariant(const QString &text, TestFileVariant variant, TestRecord &out)
{
    FieldReader in(text);
    TestRecord r = out;
    const QString ended = QStringLiteral("ファイルが途中で終わっているか、項目が正しくありません。");
    // Every text is kept whole, however long: the pages fit or cut it where they draw it.
    auto textItem = [&](QString *field) {
        auto v = in.nextText();
        if (!v) return false;
        *field = WithoutDoubleQuotes(*v);
        return true;
    };
    auto number = [&](float *field) {
        auto v = single(in.nextNumber());
        if (!v) return false;
        *field = *v;
        return true;
    };
    auto kind = [&](int16_t *field) {
        auto v = in.nextWhole(0, 1);
        if (!v) return false;
        *field = static_cast<int16_t>(*v);
        return true;
    };

    QString header;
    if (!textItem(&header)) return failed(variant, ended);
    if (variant == TestFileVariant::Headerless) {
        r.BoreholeNo = header.toUpper();
    } else {
        if (!textItem(&r.SurveyName) || !textItem(&r.BoreholeNo)) return failed(variant, ended);
    }
    if (!number(&r.DepthTop) || !number(&r.DepthBottom) || !number(&r.InitialLevel) ||
        !number(&r.StableLevel))
        return failed(variant, ended);
    const auto rateLines = in.nextWhole(1, MaxRateRow + 1);
    if (!rateLines) return failed(variant, QStringLiteral("揚水量の行数が正しくありません(1～21)。"));
    const auto readings = in.nextWhole(0, MaxReading);
    if (!readings) return failed(variant, QStringLiteral("回復水位の行数が正しくありません(0～100)。"));
    if (!kind(&r.TestKind))
        return failed(variant, QStringLiteral("試験の種類が正しくありません(0または1)。"));
    if (!number(&r.FitPoints)) return failed(variant, ended);
    if (variant == TestFileVariant::Headerless) {
        r.Method = r.DefaultMethod;
    } else {
        if (!kind(&r.Method)) return failed(variant, QStringLiteral("計算法が正しくありません(0または1)。"));
        if (!textItem(&r.RateText) || !textItem(&r.KMantissaText) || !textItem(&r.KExponentText))
            return failed(variant, ended);
        QString reserved;
        for (int i = 0; i < 4; ++i)
            if (!textItem(&reserved)) return failed(variant, ended);
        if (!textItem(&r.Notes)) return failed(variant, ended);
    }
    r.RateRowCount = *rateLines - 1;
    for (int i = 0; i <= r.RateRowCount; ++i)
        if (!number(&r.RateTime[i]) || !number(&r.RateVolume[i])) return failed(variant, ended);
    r.RecRowCount = *readings;
    r.RecIgnore.fill(0);
    for (int i = 1; i <= r.RecRowCount; ++i) {
        if (!number(&r.RecTime[i]) || !number(&r.RecLevel[i])) return failed(variant, ended);
        if (variant == TestFileVariant::HYT002) {
            auto mark = in.nextWhole(0, 1);
            if (!mark) return failed(variant, QStringLiteral("無視の印が正しくありません(0または1)。"));
            r.RecIgnore[i] = static_cast<int16_t>(*mark);
        }
    }
    if (variant == TestFileVariant::Headerless) {
        // Optional notes and survey name: what cannot be read keeps its value.
        QString notes, survey;
        if (textItem(&notes)) {
            r.Notes = notes;
            if (textItem(&survey)) r.SurveyName = survey;
        }
    }
    out = r;
    TestFileReadResult ok;
    ok.ok = true;
    ok.variant = variant;
    return ok;
}

// The line-oriented "HYTM01": two numbers a line, cut at every single blank.
TestFileReadResult readHytm01(const QString &text, TestRecord &out)
{
    const auto v = TestFileVariant::HYTM01;
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    TestRecord r = out;
    const QString ended = QStringLiteral("ファイルが途中で終わっています。");
    auto pair = [&](qsizetype line, float *a, float *b) {
        const QStringList f = lines[line].split(u' ');
        if (f.size() < 2) return false;
        auto x = single(NumberOfText(f[0]));
        auto y = single(NumberOfText(f[1]));
        if (!x || !y) return false;
        *a = *x;
        *b = *y;
        return true;
    };
    // Lines 1..7 are the header block; a file that stops inside it has no data.
    if (lines.size() < 8) return failed(v, ended);
    r.BoreholeNo = WithoutDoubleQuotes(lines[1]);
    if (!pair(3, &r.DepthTop, &r.DepthBottom) || !pair(5, &r.InitialLevel, &r.StableLevel))
        return failed(v, QStringLiteral("深度または水位の行に値が二つありません。"));
    // The rate pairs up to "WL", then the recovery pairs up to "E"; each block's pairs fill its
    // arrays from index 1.
    qsizetype line = 7;
    const auto block = [&](const QString &endMark, const QString &what, std::span<float> times,
                           std::span<float> values, int *count) -> std::optional<QString> {
        const int limit = static_cast<int>(times.size()) - 1;
        int k = 0;
        for (;; ++line) {
            // The file's last line end leaves one empty piece after it: that is the end, not a line.
            if (line >= lines.size() || (line == lines.size() - 1 && lines[line].isEmpty()))
                return QStringLiteral("\"%1\"の行がありません。").arg(endMark);
            if (lines[line].toUpper() == endMark) break;
            if (++k > limit) return QStringLiteral("%1の行が多すぎます(%2行まで)。").arg(what).arg(limit);
            if (!pair(line, &times[static_cast<size_t>(k)], &values[static_cast<size_t>(k)]))
                return QStringLiteral("%1の行%2に値が二つありません。").arg(what).arg(line + 1);
        }
        *count = k;
        return std::nullopt;
    };
    int k = 0;
    if (const auto why = block(QStringLiteral("WL"), QStringLiteral("揚水量"), r.RateTime, r.RateVolume, &k))
        return failed(v, *why);
    r.RateRowCount = k;
    r.RateTime[0] = r.RateVolume[0] = 0;
    ++line;
    if (const auto why = block(QStringLiteral("E"), QStringLiteral("回復水位"), r.RecTime, r.RecLevel, &k))
        return failed(v, *why);
    r.RecRowCount = k;
    // A level that falls during recovery means water was poured in. Without readings: pumping.
    r.TestKind = (k == 0 || r.RecLevel[1] >= r.RecLevel[k]) ? 0 : 1;
    r.RecIgnore.fill(0);
    out = r;
    TestFileReadResult ok;
    ok.ok = true;
    ok.variant = v;
    return ok;
}

bool checkText(const QString &field, const QString &value, QString *error)
{
    if (value.contains(u'"')) {
        if (error) *error = QStringLiteral("%1に二重引用符(\")があるため保存できません。").arg(field);
        return false;
    }
    if (!Cp932::canEncode(value)) {
        if (error)
            *error =
                QStringLiteral("%1にシフトJIS(コードページ932)で保存できない文字があるため保存できません。")
                    .arg(field);
        return false;
    }
    return true;
}

} // namespace

QString VariantName(TestFileVariant variant)
{
    switch (variant) {
    case TestFileVariant::HYT002:
        return QStringLiteral("HYT002");
    case TestFileVariant::HYT001:
        return QStringLiteral("HYT001");
    case TestFileVariant::HYTM01:
        return QStringLiteral("HYTM01");
    case TestFileVariant::Headerless:
        return QStringLiteral("headerless");
    }
    return QString();
}

QString WithoutDoubleQuotes(const QString &text)
{
    QString t = text;
    t.replace(u'"', QChar(0x201D));
    return t;
}

TestFileReadResult ReadTestText(const QString &text, TestRecord &record)
{
    FieldReader first(text);
    auto header = first.nextText();
    if (!header)
        return failed(TestFileVariant::Headerless,
                      first.atEnd() ? QStringLiteral("ファイルが空です。")
                                    : QStringLiteral("最初の項目の引用符が閉じていません。"));
    const QString h = header->toUpper();
    if (h == u"HYT002") return readCommaVariant(text, TestFileVariant::HYT002, record);
    if (h == u"HYT001") return readCommaVariant(text, TestFileVariant::HYT001, record);
    if (h != u"HYTM01") return readCommaVariant(text, TestFileVariant::Headerless, record);
    return readHytm01(text, record);
}

TestFileReadResult ReadTestFile(const QString &path, TestRecord &record)
{
    // A FIFO would hold the reader until something writes into it, a device might never end.
    if (NamesNonRegularFile(path))
        return failed(
            TestFileVariant::HYT002,
            QStringLiteral("試験ファイルではありません (フォルダ、装置、FIFO など、通常のファイルでない"
                           "ものは読みません): %1")
                .arg(path));
    QString text, error;
    if (!ReadCp932File(path, &text, &error)) return failed(TestFileVariant::HYT002, error);
    return ReadTestText(text, record);
}

TestFileReadResult ReadTestFileAsAtStartUp(const QString &path, TestRecord &record, int16_t startMethod)
{
    TestRecord read;
    ResetTestRecordAtStartUp(read, startMethod);
    TestFileReadResult result = ReadTestFile(path, read);
    if (result.ok) record = read;
    return result;
}

QString TestFileText(const TestRecord &r, QString *error)
{
    if (!checkText(QStringLiteral("調査名"), r.SurveyName, error) ||
        !checkText(QStringLiteral("ボーリング番号"), r.BoreholeNo, error) ||
        !checkText(QStringLiteral("記事"), r.Notes, error) ||
        !checkText(QStringLiteral("解析結果"), r.RateText + r.KMantissaText + r.KExponentText, error))
        return QString();
    if (r.RateRowCount < 0 || r.RateRowCount > MaxRateRow || r.RecRowCount < 0 ||
        r.RecRowCount > MaxReading) {
        if (error) *error = QStringLiteral("行数が正しくありません。");
        return QString();
    }
    QString badField; // the first number that cannot be written
    auto num = [&](float v, const QString &field) {
        if (!std::isfinite(v) && badField.isEmpty()) badField = field;
        return FormatFileNumber(v);
    };
    auto q = [](const QString &s) { return u'"' + s + u'"'; };
    QString out;
    out += q(QStringLiteral("HYT002")) + u',' + q(r.SurveyName) + CrLf;
    out += q(r.BoreholeNo) + u',' + num(r.DepthTop, QStringLiteral("試験深度(上端)")) + u',' +
           num(r.DepthBottom, QStringLiteral("試験深度(下端)")) + u',' +
           num(r.InitialLevel, QStringLiteral("試験前水位")) + u',' +
           num(r.StableLevel, QStringLiteral("試験中安定水位")) + CrLf;
    out += QString::number(r.RateRowCount + 1) + u',' + QString::number(r.RecRowCount) + u',' +
           QString::number(r.TestKind) + u',' + num(r.FitPoints, QStringLiteral("近似点数")) + CrLf;
    out += QString::number(r.Method) + u',' + q(r.RateText) + u',' + q(r.KMantissaText) + u',' +
           q(r.KExponentText) + CrLf;
    out += QStringLiteral("\"re\",\"se\",\"r\",\"ve\"") + CrLf;
    out += q(r.Notes) + CrLf;
    for (int i = 0; i <= r.RateRowCount; ++i)
        out += num(r.RateTime[i], QStringLiteral("経過時間(%1行目)").arg(i)) + u',' +
               num(r.RateVolume[i], QStringLiteral("%1(%2行目)").arg(VolumeWord(r.TestKind)).arg(i)) + CrLf;
    for (int i = 1; i <= r.RecRowCount; ++i)
        out += num(r.RecTime[i], QStringLiteral("回復時間(%1行目)").arg(i)) + u',' +
               num(r.RecLevel[i], QStringLiteral("回復水位(%1行目)").arg(i)) + u',' +
               QString::number(r.RecIgnore[i]) + CrLf;
    if (!badField.isEmpty()) {
        if (error) *error = QStringLiteral("%1の数値が大きすぎるため保存できません。").arg(badField);
        return QString();
    }
    return out;
}

bool WriteTestFile(const QString &path, const TestRecord &record, QString *error)
{
    const QString text = TestFileText(record, error);
    if (text.isEmpty()) return false;
    return WriteCp932File(path, text, error);
}
