// SPDX-License-Identifier: GPL-3.0-or-later
#include "list/listselection.h"

#include "core/fields.h"
#include "core/filenames.h"
#include "core/testfile.h"
#include "core/textfile.h"

namespace {
QString quoted(const QString &value)
{
    // The file cannot carry a double quote inside a value.
    return u'"' + WithoutDoubleQuotes(value) + u'"';
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
} // namespace

QString ListSelectionFilePath(const QString &appFolder)
{
    return withSlash(appFolder) + ListSelectionFileName;
}

QString ListSelectionText(const ListSelection &rows, const QString &title)
{
    QString text = quoted(title) + QStringLiteral("\r\n");
    for (const ListSelectionRow &row : rows)
        text += quoted(row.Folder) + u',' + quoted(row.Stem) + u',' + quoted(row.StratumFile) +
                QStringLiteral("\r\n");
    return text;
}

bool ReadListSelection(const QString &path, ListState &state)
{
    if (!IsFileOnDisk(path)) return false;
    QString text;
    if (!ReadCp932File(path, &text)) return false;
    return ReadListSelectionText(text, state);
}

bool ReadListSelectionText(const QString &text, ListState &state)
{
    FieldReader reader(text);
    const std::optional<QString> title = reader.nextText();
    if (!title) return false;
    state.ListTitle = *title;
    for (ListSelectionRow &row : state.Selection) {
        row = ListSelectionRow{};
        for (QString *value : {&row.Folder, &row.Stem, &row.StratumFile}) {
            const std::optional<QString> item = reader.nextText();
            if (item) *value = *item;
        }
    }
    return true;
}

void CopyListSelection(const ListBoxes &boxes, ListState &state)
{
    state.Selection = boxes.rows;
    state.ListTitle = boxes.title;
}

bool SaveListSelection(const ListBoxes &boxes, ListState &state, QString &appFolder, QString *error)
{
    CopyListSelection(boxes, state);
    appFolder = withSlash(appFolder);
    return WriteCp932File(ListSelectionFilePath(appFolder),
                          ListSelectionText(state.Selection, state.ListTitle), error);
}
