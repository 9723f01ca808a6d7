// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and evaluating the 5 x 100 test files of a result list in-process, against merely reading
// the same bytes.
// Usage: bench_analysis FOLDER STEM1 [STEM2 ...] [--runs N]
#include "bench/benchutil.h"
#include "core/numberedseries.h"
#include "core/session.h"
#include "core/testfile.h"
#include "list/evaluation.h"
#include "strata/stratumfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

struct Records
{
    Session session;
    StrataState strata;
    ListState list;
    ListBoxes boxes;
};

// One evaluation as the command-line list does it: fresh records, the rows of the folder, no
// selection file written.
int Evaluate(const QString &folder, const QStringList &stems)
{
    Records r;
    ResetTestRecordAtStartUp(r.session.test, 0);
    r.session.OwnerLine = DefaultOwnerLine;
    for (int i = 0; i < stems.size() && i < ListRowCount; ++i)
        r.boxes.rows[static_cast<size_t>(i)] = {folder, stems[i], QString()};
    r.boxes.title = DefaultListTitle;
    ListRun run{r.session, r.strata, r.list, r.boxes, false, {}, {}, {}, {}};
    EvaluateResultList(ListOutput::Text, run);
    return r.list.LineCount + r.list.LinesLeftOut;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = bench::TakeRuns(args, 21);
    if (args.size() < 2) {
        std::fputs("usage: bench_analysis FOLDER STEM... [--runs N]\n", stderr);
        return 2;
    }
    QString folder = args.takeFirst();
    if (!folder.endsWith(u'/')) folder += u'/';
    const QStringList stems = args;

    QStringList paths;
    for (const QString &stem : stems)
        for (int n = FirstFileNumber; n <= LastFileNumber; ++n)
            paths << folder + NumberedTestFileName(stem, n);

    qint64 bytes = 0;
    const double readMs = bench::MedianMs(runs, [&] {
        bytes = 0;
        for (const QString &p : paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
        }
    });
    int files = 0;
    const double firstMs = bench::OnceMs([&] { files = Evaluate(folder, stems); });
    const double evalMs = bench::MedianMs(runs, [&] { files = Evaluate(folder, stems); });

    std::printf("In-process, %lld files (%lld bytes), median of %d runs:\n",
                static_cast<long long>(paths.size()), static_cast<long long>(bytes), runs);
    bench::Figure("reading the bytes (QFile::readAll)", readMs, "ms");
    bench::Figure(qPrintable(QStringLiteral("EvaluateResultList %1 x 100 (first run)").arg(stems.size())),
                  firstMs, "ms");
    bench::Figure(
        qPrintable(
            QStringLiteral("EvaluateResultList %1 x 100 (%2 files evaluated)").arg(stems.size()).arg(files)),
        evalMs, "ms");
    bench::Figure("evaluation / reading", evalMs / readMs, "x");
    bench::Figure("peak RSS", bench::PeakRssMiB(), "MiB");
    return files == paths.size() ? 0 : 1;
}
