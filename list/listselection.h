// SPDX-License-Identifier: GPL-3.0-or-later
// The selection file "HYTLIST.DAT" in the program folder: the list title on the first line, then
// one line a selection row with its folder, stem and stratum file, every value in double quotes.
#pragma once

#include "list/liststate.h"

#include <QString>

// What the window's boxes hold: five rows and the title.
struct ListBoxes
{
    ListSelection rows;
    QString title;
};

// The selection file's path in the folder (a missing trailing "/" is supplied).
QString ListSelectionFilePath(const QString &appFolder);

// The file's text: title, then the five rows; CR LF after every line.
QString ListSelectionText(const ListSelection &rows, const QString &title);

// Reads the selection file into the state. A missing or unreadable file, or one whose first value
// cannot be read, changes nothing. Otherwise the title and the rows come from the file in order; values
// the file lacks (a short file) leave their rows empty. False when nothing was read.
bool ReadListSelection(const QString &path, ListState &state);
// The same for the file's decoded text.
bool ReadListSelectionText(const QString &text, ListState &state);

// Copies the boxes into the state's selection and title.
void CopyListSelection(const ListBoxes &boxes, ListState &state);

// Copies the boxes into the state's selection and title, makes sure appFolder ends with "/" and
// replaces the selection file there. The copy is made even when the file cannot be written (a
// read-only folder): then false, with the reason in error.
bool SaveListSelection(const ListBoxes &boxes, ListState &state, QString &appFolder,
                       QString *error = nullptr);
