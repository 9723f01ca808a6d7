// What the program sets up in Qt before its first window: the Japanese faces it draws with and Qt's
// own texts in Japanese.
#pragma once

class QCoreApplication;

// "ＭＳ 明朝" draws with IPA Mincho, "ＭＳ ゴシック" and "@ＭＳ ゴシック" with IPA Gothic.
void InstallFontSubstitutions();

// Loads Qt's Japanese translation (button texts of message boxes, file dialogs) from Qt's translation
// folder. False when it is not installed; Qt then speaks English.
bool InstallQtTranslation(QCoreApplication &app);
