// SPDX-License-Identifier: GPL-3.0-or-later
// The one-page data sheet of a test: title, heading, notes box, the rate and recovery tables, the
// average block, the conductivity block and the semi-logarithmic graph of residual drawdown. One
// procedure draws the preview, the printed page and the pages of the continuous print; only the
// surface, the scale and the pens differ.
#pragma once

#include "core/analysis.h"
#include "core/appsettings.h"
#include "core/testrecord.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

class DrawingSurface;

// Pen widths in device pixels by index 1..4: thin, medium and thick frame lines, the ds' marker.
using LineWidths = std::array<int16_t, 5>;
inline constexpr LineWidths PreviewLineWidths{0, 1, 1, 2, 2};
// The pens of a printed sheet: the graph options' widths, each at least one pixel wide.
LineWidths PrintLineWidths(const AppSettings &settings);

inline const QString DataSheetMessageTitle = QStringLiteral("簡易揚水試験");

// How a drawing ended. A failed drawing stopped at the failing step; what was drawn stays.
struct DataSheetOutcome
{
    bool ok = true;
    int errorNumber = 0; // 6 overflow (0 / 0 included), 11 division by zero, 5 invalid argument

    // The message the person is shown: "入力データに不備があります。" for an overflow, else the
    // run-time error text with the number.
    QString message() const;
};

// The inputs of one drawing. The caller has derived the record's values (DeriveFromWindow or
// DeriveFromRecord); the drawing runs the fit itself, which may set FitPoints to 999.
struct DataSheetContext
{
    DrawingSurface &surface;
    TestRecord &test;
    AnalysisResult &analysis;
    const AppSettings &settings;
    QString ownerLine;
    float surfaceScale = 1; // 1 on a printed page; preview width / page width
    LineWidths lineWidthInUse{0, 1, 2, 3, 3};
};

DataSheetOutcome DrawDataSheet(const DataSheetContext &context);

// The 16-colour palette of the graph colours (0 black .. 15 white); black outside the range.
QColor PaletteColor(int index);
