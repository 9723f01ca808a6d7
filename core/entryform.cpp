// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryform.h"

#include "core/controlname.h"
#include "core/loggerimport.h"
#include "core/testfile.h"

#include <QHash>

namespace {

// The rows a field has: rate rows 1..8, recovery rows 0..29, the two choices of an option pair.
struct RowRange
{
    int first = 0, last = 0;
};

RowRange rowsOf(EntryField field)
{
    switch (field) {
    case EntryField::RateTime:
    case EntryField::RateVolume:
        return {1, WindowRateRows};
    case EntryField::RecTime:
    case EntryField::RecLevel:
    case EntryField::Ignore:
        return {0, WindowRecoveryRows - 1};
    case EntryField::TestKind:
    case EntryField::Method:
        return {0, 1};
    default:
        return {0, 0};
    }
}

constexpr EntryField AllFields[] = {
    EntryField::SurveyName,   EntryField::BoreholeNo,  EntryField::DepthTop,  EntryField::DepthBottom,
    EntryField::InitialLevel, EntryField::StableLevel, EntryField::RateTime,  EntryField::RateVolume,
    EntryField::RecTime,      EntryField::RecLevel,    EntryField::FitPoints, EntryField::Notes,
    EntryField::Ignore,       EntryField::TestKind,    EntryField::Method,    EntryField::AnalysisImpossible,
};

const QHash<QString, EntryKey> &keysByName()
{
    static const QHash<QString, EntryKey> keys = [] {
        QHash<QString, EntryKey> k;
        for (EntryField f : AllFields) {
            const RowRange rows = rowsOf(f);
            for (int i = rows.first; i <= rows.last; ++i)
                k.insert(EntryControlName({f, i}), {f, i});
        }
        return k;
    }();
    return keys;
}

// The notes box holds line breaks as "\n"; the record as CR LF.
QString notesForBox(QString notes)
{
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return notes;
}

size_t at(int row)
{
    return static_cast<size_t>(row);
}

} // namespace

bool EntryKey::isValid() const
{
    const RowRange rows = rowsOf(field);
    return row >= rows.first && row <= rows.last;
}

QString EntryControlName(const EntryKey &key)
{
    if (!key.isValid()) return QString();
    switch (key.field) {
    case EntryField::SurveyName:
        return QStringLiteral("TxtKenmei");
    case EntryField::BoreholeNo:
        return QStringLiteral("bvno");
    case EntryField::DepthTop:
        return QStringLiteral("dept(0)");
    case EntryField::DepthBottom:
        return QStringLiteral("dept(1)");
    case EntryField::InitialLevel:
        return QStringLiteral("prewl(0)");
    case EntryField::StableLevel:
        return QStringLiteral("prewl(1)");
    case EntryField::RateTime:
        return ControlName("t1", key.row);
    case EntryField::RateVolume:
        return ControlName("q1", key.row);
    case EntryField::RecTime:
        return ControlName("t2", key.row);
    case EntryField::RecLevel:
        return ControlName("wl2", key.row);
    case EntryField::FitPoints:
        return QStringLiteral("TxtKinji");
    case EntryField::Notes:
        return QStringLiteral("TxtKiji");
    case EntryField::Ignore:
        return ControlName("ChkNoUse", key.row);
    case EntryField::TestKind:
        return key.row == 0 ? QStringLiteral("Option1") : QStringLiteral("Option2");
    case EntryField::Method:
        return ControlName("OptSiki", key.row);
    case EntryField::AnalysisImpossible:
        return QStringLiteral("Check1");
    }
    return QString();
}

std::optional<EntryKey> EntryKeyOfControl(const QString &name)
{
    const auto it = keysByName().constFind(name);
    if (it == keysByName().constEnd()) return std::nullopt;
    return *it;
}

std::optional<Mask> EntryMask(const EntryKey &key)
{
    switch (key.field) {
    case EntryField::DepthTop:
    case EntryField::DepthBottom:
    case EntryField::InitialLevel:
    case EntryField::StableLevel:
    case EntryField::RecTime:
        return Mask::D2;
    case EntryField::RateTime:
        return Mask::D1;
    case EntryField::RateVolume:
    case EntryField::RecLevel:
        return Mask::D3;
    default:
        return std::nullopt;
    }
}

QString RowsLeftOutOfFormText(const TestRecord &record)
{
    QStringList parts;
    if (record.RateRowCount > WindowRateRows)
        parts
            << QStringLiteral("揚（注）水量 %1 行のうち %2 行").arg(record.RateRowCount).arg(WindowRateRows);
    if (record.RecRowCount > WindowRecoveryRows - 1)
        parts << QStringLiteral("回復水位 %1 行のうち %2 行")
                     .arg(record.RecRowCount)
                     .arg(WindowRecoveryRows - 1);
    if (parts.isEmpty()) return QString();
    return QStringLiteral("この試験ファイルには入力欄に入らない行があります。%1 だけを表示します。"
                          "表示しない行は解析と印刷に使われず、保存すると失われます。")
        .arg(parts.join(QStringLiteral("、")));
}

float ShownFitPoints(const TestRecord &record)
{
    return record.FitPoints == 0 ? 4.0f : record.FitPoints;
}

QList<EntryBoxText> RecordBoxTexts(const TestRecord &record)
{
    QList<EntryBoxText> boxes;
    // A number in its box's mask; the fit points, which have none, whole. An empty box past the counts.
    auto number = [&boxes](const EntryKey &key, float value, bool shown = true) {
        boxes.append({key, shown ? FormatMask(value, EntryMask(key).value_or(Mask::Whole)) : QString()});
    };
    boxes.append({{EntryField::BoreholeNo, 0}, record.BoreholeNo});
    number({EntryField::FitPoints, 0}, ShownFitPoints(record));
    number({EntryField::DepthTop, 0}, record.DepthTop);
    number({EntryField::DepthBottom, 0}, record.DepthBottom);
    number({EntryField::InitialLevel, 0}, record.InitialLevel);
    number({EntryField::StableLevel, 0}, record.StableLevel);
    for (int i = 1; i <= WindowRateRows; ++i) {
        number(EntryKey::rateTime(i), record.RateTime[at(i)], i <= record.RateRowCount);
        number(EntryKey::rateVolume(i), record.RateVolume[at(i)], i <= record.RateRowCount);
    }
    // Reading 0, the moment the pump stops, shows the stable level's box text in its own mask.
    boxes.append({EntryKey::recTime(0), QStringLiteral("0.00")});
    boxes.append({EntryKey::recLevel(0), ApplyMask(FormatMask(record.StableLevel, Mask::D2), Mask::D3)});
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        number(EntryKey::recTime(i), record.RecTime[at(i)], i <= record.RecRowCount);
        number(EntryKey::recLevel(i), record.RecLevel[at(i)], i <= record.RecRowCount);
    }
    return boxes;
}

QString ProposedRateTime(const QString &timeOfRow, const QString &timeOfFirstRow)
{
    const float sum =
        static_cast<float>(NumberOfBox(timeOfRow)) + static_cast<float>(NumberOfBox(timeOfFirstRow));
    const QString number = FormatFileNumber(sum);
    return sum >= 0 ? QLatin1Char(' ') + number : number;
}

EntryForm::EntryForm(TestRecord &record, DocumentState &document, QObject *parent)
    : QObject(parent), m_record(record), m_document(document)
{
    m_held.recTime[0] = QStringLiteral("0.00");
    m_held.fitPoints = QStringLiteral("4");
    m_held.startLabels.fill(QStringLiteral("　～"));
    m_held.startLabels[0] = QStringLiteral("0 ～");
}

QString &EntryForm::slot(const EntryKey &key)
{
    switch (key.field) {
    case EntryField::SurveyName:
        return m_held.surveyName;
    case EntryField::BoreholeNo:
        return m_held.boreholeNo;
    case EntryField::DepthTop:
        return m_held.levels[0];
    case EntryField::DepthBottom:
        return m_held.levels[1];
    case EntryField::InitialLevel:
        return m_held.levels[2];
    case EntryField::StableLevel:
        return m_held.levels[3];
    case EntryField::RateTime:
        return m_held.rateTime[at(key.row)];
    case EntryField::RateVolume:
        return m_held.rateVolume[at(key.row)];
    case EntryField::RecTime:
        return m_held.recTime[at(key.row)];
    case EntryField::RecLevel:
        return m_held.recLevel[at(key.row)];
    case EntryField::FitPoints:
        return m_held.fitPoints;
    default:
        return m_held.notes;
    }
}

void EntryForm::setText(const EntryKey &key, const QString &text)
{
    if (!key.isText() || !key.isValid()) return;
    QString clean = WithoutDoubleQuotes(text);
    if (key.field == EntryField::Notes) clean = notesForBox(clean);
    QString &held = slot(key);
    const bool changed = held != clean;
    held = clean;
    store(key, clean);
    if (changed) emit textChanged(key, clean);
}

QString EntryForm::text(const EntryKey &key) const
{
    if (!key.isText() || !key.isValid()) return QString();
    return const_cast<EntryForm *>(this)->slot(key);
}

bool EntryForm::setText(const QString &controlName, const QString &text)
{
    const auto key = EntryKeyOfControl(controlName);
    if (!key || !key->isText()) return false;
    setText(*key, text);
    return true;
}

QString EntryForm::text(const QString &controlName) const
{
    const auto key = EntryKeyOfControl(controlName);
    return key ? text(*key) : QString();
}

// The change rule of a box: its text, or the number read from it, goes into its record field.
void EntryForm::store(const EntryKey &key, const QString &text)
{
    TestRecord &r = m_record;
    const float v = static_cast<float>(NumberOfBox(text));
    const size_t i = at(key.row);
    switch (key.field) {
    case EntryField::SurveyName:
        r.SurveyName = text;
        break;
    case EntryField::BoreholeNo:
        r.BoreholeNo = text;
        break;
    case EntryField::DepthTop:
        r.DepthTop = v;
        break;
    case EntryField::DepthBottom:
        r.DepthBottom = v;
        break;
    case EntryField::InitialLevel:
        r.InitialLevel = v;
        break;
    case EntryField::StableLevel:
        // Reading 0 is the moment the pump stops: its level is the stable level, shown in wl2(0).
        r.StableLevel = v;
        show(EntryKey::recLevel(0), FormatMask(v, Mask::D3));
        r.RecLevel[0] = v;
        break;
    case EntryField::RateTime:
        r.RateTime[i] = v;
        break;
    case EntryField::RateVolume:
        r.RateVolume[i] = v;
        break;
    case EntryField::RecTime:
        r.RecTime[i] = v;
        break;
    case EntryField::RecLevel:
        r.RecLevel[i] = v;
        break;
    case EntryField::FitPoints:
        r.FitPoints = v;
        break;
    case EntryField::Notes: {
        QString notes = text;
        notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        r.Notes = notes;
        return; // entering the notes box marks the test, not typing in it
    }
    default:
        return;
    }
    setModified();
}

// A text the form sets beside a rule, without that box's own rule.
void EntryForm::show(const EntryKey &key, const QString &text)
{
    QString &held = slot(key);
    if (held == text) return;
    held = text;
    emit textChanged(key, text);
}

void EntryForm::leave(const EntryKey &key)
{
    if (!key.isText() || !key.isValid()) return;
    // A number box writes full-width digits in ASCII, then applies its mask (the fit points have none).
    const EntryField f = key.field;
    if (f != EntryField::SurveyName && f != EntryField::BoreholeNo && f != EntryField::Notes) {
        const QString shown = LeftNumberBoxText(text(key), EntryMask(key));
        if (shown != text(key)) setText(key, shown);
    }
    const int i = key.row;
    if (key.field == EntryField::RateTime && i < WindowRateRows)
        setStartLabel(i, ApplyMask(m_held.rateTime[at(i)], Mask::Whole) + QStringLiteral(" ～"));
    if (key.field == EntryField::RateVolume && m_held.rateVolume[at(i)].isEmpty() &&
        !m_held.rateTime[at(i)].isEmpty()) {
        setText(EntryKey::rateTime(i), QString());
        // The row's end time is gone: the next row no longer starts at it.
        if (i < WindowRateRows) setStartLabel(i, QStringLiteral(" ～"));
    }
}

void EntryForm::enter(const EntryKey &key)
{
    if (!key.isText() || !key.isValid()) return;
    if (key.field == EntryField::RecTime || key.field == EntryField::RecLevel) {
        m_held.currentRecoveryRow = key.row;
        setRowButtons(true);
        return;
    }
    setRowButtons(false);
    if (key.field == EntryField::Notes) setModified();
}

void EntryForm::proposeNextRateTime(int row)
{
    if (row < 1 || row >= WindowRateRows || !m_held.rateTime[at(row + 1)].isEmpty()) return;
    setText(EntryKey::rateTime(row + 1), ProposedRateTime(m_held.rateTime[at(row)], m_held.rateTime[1]));
}

void EntryForm::setChecked(const EntryKey &key, bool on)
{
    if (key.isText() || !key.isValid()) return;
    TestRecord &r = m_record;
    const int i = key.row;
    switch (key.field) {
    case EntryField::Ignore: {
        if (m_held.ignored[at(i)] == on) return;
        const bool rowFilled = !m_held.recTime[at(i)].isEmpty() && !m_held.recLevel[at(i)].isEmpty();
        if (rowFilled) {
            m_held.ignored[at(i)] = on;
            r.RecIgnore[at(i)] = on ? 1 : 0;
            setModified();
        } else {
            // A reading without a time and a level cannot be left out: the mark clears again at once.
            m_held.ignored[at(i)] = false;
            r.RecIgnore[at(i)] = 0;
            emit edited(); // a mark taken off a counted row changes the fit, though not the document
        }
        emit checkedChanged(key, m_held.ignored[at(i)]);
        return;
    }
    case EntryField::TestKind:
    case EntryField::Method: {
        int &chosen = key.field == EntryField::TestKind ? m_held.testKind : m_held.method;
        if (!on || chosen == i) return;
        chosen = i;
        if (key.field == EntryField::TestKind) {
            r.TestKind = static_cast<int16_t>(i);
        } else {
            r.Method = static_cast<int16_t>(i);
            r.DefaultMethod = static_cast<int16_t>(i);
        }
        setModified();
        emit checkedChanged({key.field, 1 - i}, false);
        emit checkedChanged(key, true);
        return;
    }
    case EntryField::AnalysisImpossible:
        if (m_held.analysisImpossible == on) return;
        m_held.analysisImpossible = on;
        if (on) {
            r.FitPoints = AnalysisImpossible;
        } else if (NumberOfBox(m_held.fitPoints) > 20) {
            setText({EntryField::FitPoints, 0}, QStringLiteral("4"));
            r.FitPoints = 4;
        } else {
            r.FitPoints = static_cast<float>(NumberOfBox(m_held.fitPoints));
        }
        setModified();
        emit fitPointsEnabledChanged(!on);
        emit checkedChanged(key, on);
        return;
    default:
        return;
    }
}

bool EntryForm::isChecked(const EntryKey &key) const
{
    if (key.isText() || !key.isValid()) return false;
    switch (key.field) {
    case EntryField::Ignore:
        return m_held.ignored[at(key.row)];
    case EntryField::TestKind:
        return m_held.testKind == key.row;
    case EntryField::Method:
        return m_held.method == key.row;
    default:
        return m_held.analysisImpossible;
    }
}

void EntryForm::setStartLabel(int i, const QString &text)
{
    QString &held = m_held.startLabels[at(i)];
    if (held == text) return;
    held = text;
    emit startLabelChanged(i, text);
}

void EntryForm::setRowButtons(bool enabled)
{
    if (m_held.rowButtons == enabled) return;
    m_held.rowButtons = enabled;
    emit rowButtonsEnabledChanged(enabled);
}

void EntryForm::presetRecoveryTimes()
{
    for (int i = 1; i < WindowRecoveryRows; ++i)
        setText(EntryKey::recTime(i), PresetTimeText(i));
    setModified();
}

void EntryForm::fillRecoveryReadings(const RecoveryImport &import)
{
    for (int i = 0; i < WindowRecoveryRows; ++i)
        if (ImportClearsMark(import, i)) setIgnored(i, false);
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        setText(EntryKey::recTime(i), import.timeText[at(i)]);
        setText(EntryKey::recLevel(i), import.levelText[at(i)]);
    }
    if (!import.stableLevelText.isEmpty()) setText({EntryField::StableLevel, 0}, import.stableLevelText);
    m_document.Modified = true;
}

// The texts go through their change rules; the mark goes with them as it is, since the row it comes
// from held it under the same texts.
void EntryForm::moveReading(int from, int to)
{
    setText(EntryKey::recTime(to), m_held.recTime[at(from)]);
    setText(EntryKey::recLevel(to), m_held.recLevel[at(from)]);
    placeMark(to, m_held.ignored[at(from)]);
}

void EntryForm::clearReading(int row)
{
    setText(EntryKey::recTime(row), QString());
    setText(EntryKey::recLevel(row), QString());
    placeMark(row, false);
}

void EntryForm::placeMark(int row, bool mark)
{
    m_record.RecIgnore[at(row)] = mark ? 1 : 0;
    if (m_held.ignored[at(row)] == mark) return;
    m_held.ignored[at(row)] = mark;
    emit checkedChanged(EntryKey::ignore(row), mark);
}

bool EntryForm::lastRecoveryRowHolds() const
{
    const size_t last = at(WindowRecoveryRows - 1);
    return !m_held.recTime[last].isEmpty() || !m_held.recLevel[last].isEmpty();
}

bool EntryForm::insertRecoveryRow()
{
    if (lastRecoveryRowHolds()) return false;
    const int r = m_held.currentRecoveryRow;
    for (int i = WindowRecoveryRows - 2; i >= r; --i)
        moveReading(i, i + 1);
    clearReading(r);
    setModified();
    return true;
}

void EntryForm::deleteRecoveryRow()
{
    const int r = m_held.currentRecoveryRow;
    for (int i = r; i <= WindowRecoveryRows - 2; ++i)
        moveReading(i + 1, i);
    clearReading(WindowRecoveryRows - 1);
    setModified();
}

WindowFill EntryForm::fill() const
{
    WindowFill f;
    for (int i = 1; i <= WindowRateRows; ++i)
        f.rateVolumeFilled[at(i)] = !m_held.rateVolume[at(i)].isEmpty();
    for (int i = 1; i < WindowRecoveryRows; ++i)
        f.recoveryLevelFilled[at(i)] = !m_held.recLevel[at(i)].isEmpty();
    return f;
}

void EntryForm::showStartUp()
{
    const TestRecord shown = m_record; // the rules write back as the boxes are set
    setTestKind(shown.TestKind == 1 ? 1 : 0);
    setText({EntryField::FitPoints, 0}, FormatMask(shown.FitPoints, Mask::Whole));
    setText({EntryField::Notes, 0}, shown.Notes);
    setMethod(shown.Method == 1 ? 1 : 0);
}

void EntryForm::showRecord()
{
    TestRecord &r = m_record;
    const TestRecord shown = r; // the rules write back as the boxes are set
    setText({EntryField::SurveyName, 0}, shown.SurveyName);
    setText({EntryField::Notes, 0}, shown.Notes);
    setTestKind(shown.TestKind == 1 ? 1 : 0);
    setMethod(shown.Method == 1 ? 1 : 0);
    for (const EntryBoxText &box : RecordBoxTexts(shown))
        setText(box.key, box.text);
    setAnalysisImpossible(ShownFitPoints(shown) == AnalysisImpossible);
    for (int i = 1; i < WindowRateRows; ++i)
        setStartLabel(i, r.RateTime[at(i)] == 0
                             ? QStringLiteral("～")
                             : FormatMask(r.RateTime[at(i)], Mask::Whole) + QStringLiteral(" ～"));
    for (int i = 0; i < WindowRecoveryRows; ++i)
        setIgnored(i, shown.isIgnored(at(i)));
}

void EntryForm::clearTest()
{
    ClearTestRecord(m_record);
    setTestKind(0);
    setText({EntryField::FitPoints, 0}, QStringLiteral("4"));
    setAnalysisImpossible(false);
    setText({EntryField::Notes, 0}, DefaultNotes);
    for (EntryField f :
         {EntryField::DepthTop, EntryField::DepthBottom, EntryField::InitialLevel, EntryField::StableLevel})
        setText({f, 0}, QStringLiteral("0.00"));
    for (int i = 1; i <= WindowRateRows; ++i) {
        setText(EntryKey::rateTime(i), QString());
        setText(EntryKey::rateVolume(i), QString());
    }
    setText(EntryKey::recTime(0), QStringLiteral("0.0"));
    setText(EntryKey::recLevel(0), ApplyMask(m_held.levels[3], Mask::D3));
    for (int i = 1; i < WindowRecoveryRows; ++i) {
        setText(EntryKey::recTime(i), QString());
        setText(EntryKey::recLevel(i), QString());
        setIgnored(i, false);
    }
    for (int i = 1; i < WindowRateRows; ++i)
        setStartLabel(i, QStringLiteral("～"));
}

void EntryForm::restore(const State &held)
{
    // The form as it was, to tell what the restore changes.
    EntryForm was(m_record, m_document);
    was.m_held = m_held;
    m_held = held;
    for (EntryField f : AllFields) {
        const RowRange rows = rowsOf(f);
        for (int i = rows.first; i <= rows.last; ++i) {
            const EntryKey key{f, i};
            if (key.isText()) {
                if (was.text(key) != text(key)) emit textChanged(key, text(key));
            } else if (was.isChecked(key) != isChecked(key)) {
                emit checkedChanged(key, isChecked(key));
            }
        }
    }
    for (int i = 0; i < WindowRateRows; ++i)
        if (was.startLabel(i) != startLabel(i)) emit startLabelChanged(i, startLabel(i));
    if (was.fitPointsEnabled() != fitPointsEnabled()) emit fitPointsEnabledChanged(fitPointsEnabled());
    if (was.rowButtonsEnabled() != rowButtonsEnabled()) emit rowButtonsEnabledChanged(rowButtonsEnabled());
}
