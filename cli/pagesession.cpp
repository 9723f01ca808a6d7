// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pagesession.h"

#include "core/analysis.h"
#include "core/filenames.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/textfile.h"
#include "sheet/drawingsurface.h"

bool StartPageSession(Session &session, int16_t defaultMethod, const QString &settingsPath, QString *error)
{
    InstallFontSubstitutions();
    session.OwnerLine = DefaultOwnerLine;
    ResetTestRecordAtStartUp(session.test, defaultMethod);
    session.StartMethod = defaultMethod;
    if (!settingsPath.isEmpty()) {
        if (!FileIsThere(settingsPath)) {
            *error = QStringLiteral("設定ファイルがありません: ") + settingsPath;
            return false;
        }
        // A folder, a device, a binary file or a test file named by mistake is no settings file: the
        // drawing would silently take the defaults instead of what was asked for.
        QString text;
        if (!IsFileOnDisk(settingsPath) || !ReadCp932File(settingsPath, &text) || !IsSettingsText(text)) {
            *error = QStringLiteral("設定ファイルではありません: ") + settingsPath;
            return false;
        }
        ReadSettingsText(session, text);
    }
    ReplaceZeroPenWidths(session.settings);
    return true;
}

HeadlessSheetTarget::HeadlessSheetTarget(Session &session, DrawingSurface &surface)
    : m_session(session), m_surface(surface), m_form(session.test, session.document)
{
}

void HeadlessSheetTarget::setEntryBox(const EntryKey &key, const QString &text)
{
    m_form.setText(key, text);
}

void HeadlessSheetTarget::printSheet()
{
    const AppSettings &s = m_session.settings;
    m_surface.ScaleMode(TwipUnits);
    DeriveFromWindow(m_session.test, m_session.analysis, m_form.fill());
    m_outcome = DrawDataSheet(
        {m_surface, m_session.test, m_session.analysis, s, m_session.OwnerLine, 1.0f, PrintLineWidths(s)});
    m_surface.EndDoc();
}
