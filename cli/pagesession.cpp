#include "pagesession.h"

#include "analysis.h"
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

HeadlessSheetTarget::HeadlessSheetTarget(Session &session, DrawingSurface &surface)
    : m_session(session), m_surface(surface), m_boxes(session.test, session.document)
{
}

void HeadlessSheetTarget::setEntryBox(const QString &name, const QString &text)
{
    m_boxes.setText(name, text);
}

void HeadlessSheetTarget::printSheet()
{
    const AppSettings &s = m_session.settings;
    m_surface.ScaleMode(1);
    DeriveFromWindow(m_session.test, m_session.analysis, m_boxes.fill());
    m_outcome = DrawDataSheet(
        {m_surface, m_session.test, m_session.analysis, s, m_session.OwnerLine, 1.0f, PrintLineWidths(s)});
    m_surface.EndDoc();
}
