// The records a command that draws pages starts from.
#pragma once

#include <QString>
#include <cstdint>

struct Session;

// Sets the session up as the program has it after start-up: the page faces' stand-ins installed, the
// default owner line, the test record reset for the method, and the named settings file (none when
// settingsPath is empty) read with zero pen widths replaced. False with the message in error when the
// named settings file is not there or is no settings file (a folder, a device, any other file).
bool StartPageSession(Session &session, int16_t defaultMethod, const QString &settingsPath, QString *error);
