// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numberedseries.h"

#include "core/filenames.h"
#include "core/numbers.h"
#include "core/testfile.h"

bool SplitNumberedTestFile(const QString &path, QString *folder, QString *stem)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (name.size() < 6) return false;
    *stem = name.left(name.size() - 6);
    *folder = path.left(slash + 1);
    return true;
}

QString NumberedTestFileName(const QString &stem, int n)
{
    return stem + FormatMask(static_cast<double>(n), Mask::TwoDigit) + QStringLiteral(".HYT");
}

QString NumberedTestFolder(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

QStringList NumberedSeriesPaths(const QString &folder, const QString &stem, int first, int last)
{
    QStringList paths;
    const QString joined = NumberedTestFolder(folder);
    for (int n = first; n <= last; ++n)
        paths << joined + NumberedTestFileName(stem, n);
    return paths;
}

void WalkNumberedSeries(QString &folder, const QString &stem, int first, int last, const SeriesWalk &walk)
{
    if (first > last) return;
    auto say = [&walk](const QString &text) {
        if (walk.status) walk.status(text);
    };
    if (const QString joined = NumberedTestFolder(folder); joined != folder) {
        folder = joined;
        if (walk.folderChanged) walk.folderChanged(folder);
    }
    for (int n = first; n <= last; ++n) {
        const QString name = NumberedTestFileName(stem, n);
        const QString path = folder + name;
        walk.document.CurrentFilePath = path;
        say(name + walk.busyText);
        if (walk.beforeRead) walk.beforeRead();
        const bool read =
            FileIsThere(path) && ReadTestFileAsAtStartUp(path, walk.record, walk.startMethod).ok;
        if (walk.file) walk.file(read);
        say(SeriesIdleStatus);
    }
}
