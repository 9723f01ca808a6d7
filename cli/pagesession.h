// SPDX-License-Identifier: GPL-3.0-or-later
// The records a command that draws pages starts from.
#pragma once

#include "batch/contprintrun.h"
#include "core/entryform.h"
#include "sheet/datasheet.h"

#include <QString>
#include <cstdint>

class DrawingSurface;
struct Session;

// Sets the session up as the program has it after start-up: the page faces' stand-ins installed, the
// default owner line, the test record reset for the method, and the named settings file (none when
// settingsPath is empty) read with zero pen widths replaced. False with the message in error when the
// named settings file is not there or is no settings file (a folder, a device, any other file).
bool StartPageSession(Session &session, int16_t defaultMethod, const QString &settingsPath, QString *error);

// The main window's entry boxes without a window, filled as the continuous print fills them, and the
// sheet drawn from them as the printer gets it: the values derived from the boxes' fill, the sheet at
// scale 1 with the graph options' pens, one page a sheet. So a file's sheet is the page the program
// prints for it.
class HeadlessSheetTarget : public ContinuousPrintTarget
{
public:
    HeadlessSheetTarget(Session &session, DrawingSurface &surface);
    void setEntryBox(const EntryKey &key, const QString &text) override;
    void setFolderBox(int, const QString &) override {}
    void showStatus(const QString &) override {}
    void lockA4() override {} // the pages are A4 portrait
    // Draws the sheet of the test the boxes show and ends the page.
    void printSheet() override;
    const DataSheetOutcome &lastOutcome() const { return m_outcome; }

private:
    Session &m_session;
    DrawingSurface &m_surface;
    EntryForm m_form; // the entry form without a window, filled as the run fills the window
    DataSheetOutcome m_outcome;
};
