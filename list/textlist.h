// SPDX-License-Identifier: GPL-3.0-or-later
// The text result list: the list line table as a plain-text file laid out with blanks for a
// fixed-pitch font in which a full-width character takes two half-width places.
#pragma once

#include "list/liststate.h"

#include <QString>

// The file's text: title, heading, unit line and one line a list line, CR LF after each.
QString TextResultListText(const ListState &list, bool perMetre);

// One list line of the file, without its line end.
QString TextResultListLine(const ListLine &line, int boreholeWidth);

// Writes the text to path in code page 932, replacing the file atomically; false with a Japanese
// reason when the file cannot be written. No file is left open either way.
bool WriteTextResultList(const QString &path, const ListState &list, bool perMetre, QString *error = nullptr);
