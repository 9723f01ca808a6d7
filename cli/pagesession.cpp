#include "pagesession.h"

#include "drawingsurface.h"
#include "session.h"
#include "settingsfile.h"

#include <QFileInfo>

bool StartPageSession(Session &session, int16_t defaultMethod, const QString &settingsPath, QString *error)
{
    InstallFontSubstitutions();
    session.OwnerLine = DefaultOwnerLine;
    ResetTestRecordAtStartUp(session.test, defaultMethod);
    if (!settingsPath.isEmpty()) {
        if (!QFileInfo::exists(settingsPath)) {
            *error = QStringLiteral("設定ファイルがありません: ") + settingsPath;
            return false;
        }
        ReadSettingsFileAt(session, settingsPath);
    }
    ReplaceZeroPenWidths(session.settings);
    return true;
}
