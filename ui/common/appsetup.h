// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up in Qt before its first window: Qt's own texts in Japanese. (The stand-ins of
// the Windows faces, InstallFontSubstitutions, live with the drawing surface.)
#pragma once

class QCoreApplication;

// Makes Japanese the default locale and loads Qt's Japanese translation (button texts of message boxes,
// file dialogs) from Qt's translation folder. False when it is not installed; Qt then speaks English.
bool InstallQtTranslation(QCoreApplication &app);
