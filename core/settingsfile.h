// SPDX-License-Identifier: GPL-3.0-or-later
// "HYTSET.INI" in the program folder: the calculation method, the graph and print options and the
// printer choice, kept between runs.
#pragma once

#include "core/session.h"

#include <QString>

inline const QString SettingsFileName = QStringLiteral("HYTSET.INI");

// Start-up only, after the defaults are set and the printer choice was taken from the system printer:
// reads the settings file's decoded text (SettingsFileText) into session.settings, the method of
// session.test (Method and DefaultMethod) and session.printer. An empty text (no file) leaves every
// value as it is.
void ReadSettingsText(Session &session, const QString &text);
// Whether the text is that of a settings file: a line before the first empty one sets one of the
// file's keys. An empty text, a test file or any other text is none.
bool IsSettingsText(const QString &text);
// The decoded text of the file in session.AppFolder; empty when there is none or it cannot be read
// (which counts as none).
QString SettingsFileText(const Session &session);

// Once, at close: replaces the file atomically (eleven lines, fifteen with OwnPrinterDialog). On failure
// the earlier file is untouched and error says why.
bool WriteSettings(const Session &session, QString *error = nullptr);
// The lines as they are written.
QString SettingsText(const Session &session);

// After reading: a zero pen width becomes its default (1, 2, 3 and 3 for the ds' marker).
void ReplaceZeroPenWidths(AppSettings &settings);
