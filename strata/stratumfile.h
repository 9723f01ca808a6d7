// The stratum file (".CLM", and Corelith's ".CRL"): up to twenty rows of a depth and a layer name
// that name the ground layers of one borehole; and the stratum item list "BDXITEM.TXT".
#pragma once

#include <QString>
#include <QStringList>
#include <array>

inline constexpr int StratumSlots = 21; // rows 0..19 and the spare slot 20
inline constexpr int StratumRows = 20;

struct StratumTable
{
    std::array<float, StratumSlots> StratumDepth{}; // lower boundary of the layer, m; 0 = empty row
    std::array<QString, StratumSlots> StratumName;
};

// The stratum records of one running program.
struct StrataState
{
    StratumTable table;
    QString StratumFilePath; // the current stratum file; empty when none
};

// Reads the file at state.StratumFilePath into state.table. A missing file (or an empty path) changes
// nothing. A malformed file keeps the rows read before the fault.
void ReadStratumFile(StrataState &state);
// Writes rows 0..19 to state.StratumFilePath, replacing the file atomically.
bool WriteStratumFile(const StrataState &state, QString *error = nullptr);
