// What the program sets up in Qt before its first window: the Japanese faces it draws with and Qt's
// own texts in Japanese.
#pragma once

// The stand-ins for the Windows faces (InstallFontSubstitutions) live with the drawing surface.
#include "drawingsurface.h"

class QCoreApplication;

// Makes Japanese the default locale and loads Qt's Japanese translation (button texts of message boxes,
// file dialogs) from Qt's translation folder. False when it is not installed; Qt then speaks English.
bool InstallQtTranslation(QCoreApplication &app);
