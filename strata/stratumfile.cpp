// SPDX-License-Identifier: GPL-3.0-or-later
#include "strata/stratumfile.h"

#include "core/cp932.h"
#include "core/fields.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/textfile.h"

#include <cmath>
#include <limits>

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool isFile(const QString &path)
{
    return IsFileOnDisk(path);
}

void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

// Why the name cannot be written between double quotes on one line; empty when it can.
QString nameFault(const QString &name)
{
    if (name.contains(u'"')) return QStringLiteral("二重引用符(\")は使えません");
    if (name.contains(u'\r') || name.contains(u'\n')) return QStringLiteral("改行は使えません");
    if (!Cp932::canEncode(name))
        return QStringLiteral("シフトJIS(コードページ932)で保存できない文字があります");
    return QString();
}

void copyRow(StratumTable &t, int to, int from)
{
    t.StratumDepth[static_cast<size_t>(to)] = t.StratumDepth[static_cast<size_t>(from)];
    t.StratumName[static_cast<size_t>(to)] = t.StratumName[static_cast<size_t>(from)];
}

void emptyRow(StratumTable &t, int slot)
{
    t.StratumDepth[static_cast<size_t>(slot)] = 0.0f;
    t.StratumName[static_cast<size_t>(slot)].clear();
}

} // namespace

void ReadStratumFile(StrataState &state)
{
    if (!isFile(state.StratumFilePath)) return;
    // A file that cannot be read leaves the text empty: the table is then only cleared.
    QString text;
    ReadCp932File(state.StratumFilePath, &text);
    ReadStratumText(text, state.table);
}

void ReadStratumText(const QString &text, StratumTable &table)
{
    ClearStratumTable(table);
    FieldReader in(text);
    for (size_t n = 0; n < StratumSlots && !in.atEnd(); ++n) {
        const auto depth = in.nextNumber();
        if (!depth || !std::isfinite(*depth) ||
            std::fabs(*depth) > static_cast<double>(std::numeric_limits<float>::max()))
            return;
        const auto name = in.nextText();
        if (!name) return;
        table.StratumDepth[n] = static_cast<float>(*depth);
        table.StratumName[n] = *name;
    }
}

QString StratumFileText(const StratumTable &table, QString *error)
{
    QString text;
    for (size_t i = 0; i < StratumRows; ++i) {
        const QString depth = FormatFileNumber(table.StratumDepth[i]);
        if (depth.isEmpty()) {
            setError(error, QStringLiteral("%1行目の深度が正しくありません。").arg(i + 1));
            return QString();
        }
        const QString fault = nameFault(table.StratumName[i]);
        if (!fault.isEmpty()) {
            setError(error, QStringLiteral("%1行目の地層名に%2。").arg(i + 1).arg(fault));
            return QString();
        }
        text += depth + QStringLiteral(",\"") + table.StratumName[i] + u'"' + CrLf;
    }
    return text;
}

bool WriteStratumFile(const StrataState &state, QString *error)
{
    QString why;
    const QString text = StratumFileText(state.table, &why);
    if (text.isEmpty()) {
        setError(error, why);
        return false;
    }
    return WriteCp932File(state.StratumFilePath, text, error);
}

void ClearStratumTable(StratumTable &table)
{
    for (int i = 0; i < StratumSlots; ++i)
        emptyRow(table, i);
}

void InsertStratumRow(StratumTable &table, int r)
{
    if (r < 0 || r >= StratumSlots) return;
    for (int i = StratumSlots - 1; i > r; --i)
        copyRow(table, i, i - 1);
}

void DeleteStratumRow(StratumTable &table, int r)
{
    if (r < 0 || r >= StratumSlots) return;
    for (int i = r; i < StratumSlots - 1; ++i)
        copyRow(table, i, i + 1);
    emptyRow(table, StratumSlots - 1);
}

QString StratumSavePath(const QString &chosen)
{
    // Only a dot of the file name starts its extension; a dot in a folder's name does not.
    const qsizetype dot = chosen.lastIndexOf(u'.');
    if (dot < 0 || dot < chosen.lastIndexOf(u'/')) return chosen + QStringLiteral(".CLM");
    if (QStringView(chosen).mid(dot + 1) == u"CLM") return chosen;
    return chosen.left(dot) + QStringLiteral(".CLM");
}

QStringList DefaultStratumItems()
{
    return {QStringLiteral("粘性土"), QStringLiteral("砂質土"), QStringLiteral("礫混り土"),
            QStringLiteral("軟岩"),   QStringLiteral("中硬岩"), QStringLiteral("硬岩"),
            QStringLiteral("移動層"), QStringLiteral("不動層"), QStringLiteral("移動岩塊"),
            QStringLiteral("基岩")};
}

QString StratumItemFilePath(const QString &appFolder)
{
    if (appFolder.isEmpty() || appFolder.endsWith(u'/')) return appFolder + StratumItemFileName;
    return appFolder + u'/' + StratumItemFileName;
}

QString StratumItemListText(const StratumItemList &items)
{
    QString text;
    for (size_t i = 0; i < StratumRows; ++i)
        if (!items[i].isEmpty() && nameFault(items[i]).isEmpty()) text += u'"' + items[i] + u'"' + CrLf;
    return text;
}

StratumItemList ReadStratumItemList(const QString &appFolder)
{
    const QString path = StratumItemFilePath(appFolder);
    StratumItemList defaults;
    const QStringList names = DefaultStratumItems();
    for (qsizetype i = 0; i < names.size(); ++i)
        defaults[static_cast<size_t>(i)] = names[i];
    if (!FileIsThere(path)) WriteCp932File(path, StratumItemListText(defaults));
    QString text;
    if (!ReadCp932File(path, &text)) return defaults;
    return ReadStratumItemText(text);
}

StratumItemList ReadStratumItemText(const QString &text)
{
    StratumItemList items;
    FieldReader in(text);
    for (size_t n = 0; n < StratumItemSlots && !in.atEnd(); ++n) {
        const auto name = in.nextText();
        if (!name) break;
        items[n] = *name;
    }
    return items;
}

bool WriteStratumItemList(const QString &appFolder, const StratumItemList &items, QString *error)
{
    return WriteCp932File(StratumItemFilePath(appFolder), StratumItemListText(items), error);
}

bool MoveStratumItemToFront(StratumItemList &items, StratumItemList &backup, const QString &name)
{
    if (name.isEmpty() || items[0] == name) return false;
    for (size_t i = 0; i < StratumRows; ++i)
        backup[i] = items[i];
    items[0] = name;
    int offset = -1;
    for (size_t i = 1; i < StratumRows; ++i) {
        if (backup[i - 1] == name) offset = 0;
        items[i] = backup[static_cast<size_t>(static_cast<int>(i) + offset)];
    }
    return true;
}

QString StratumRowLabel(int slot)
{
    const QString n = QString::number(slot + 1);
    return u'(' + n.left(n.size() - 1) + u'&' + n.right(1) + u')';
}
