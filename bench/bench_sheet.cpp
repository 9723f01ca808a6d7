// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing data sheets in-process: one sheet onto a PDF and onto a 150 dpi image, and 100 sheets of a
// numbered series into one PDF as the continuous print does.
// Usage: bench_sheet FILE.HYT FOLDER STEM [--runs N]
#include "bench/benchutil.h"
#include "core/numberedseries.h"
#include "core/session.h"
#include "core/testfile.h"
#include "sheet/datasheet.h"
#include "sheet/drawingsurface.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Reads, derives and draws one sheet onto the surface and ends its page.
bool DrawOne(DrawingSurface &surface, const QString &path)
{
    Session session;
    session.OwnerLine = DefaultOwnerLine;
    ResetTestRecordAtStartUp(session.test, 0);
    if (!ReadTestFile(path, session.test).ok) return false;
    DeriveFromRecord(session.test, session.analysis);
    const AppSettings &s = session.settings;
    const LineWidths widths{0, s.LineWidth[1], s.LineWidth[2], s.LineWidth[3], s.LineWidth[4]};
    const DataSheetOutcome outcome = DrawDataSheet(
        {surface, session.test, session.analysis, session.settings, session.OwnerLine, 1.0f, widths});
    surface.EndDoc();
    return outcome.ok;
}

qint64 OnePdf(const QString &path)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        PdfSurface surface(&buffer);
        DrawOne(surface, path);
        surface.finish();
    }
    return pdf.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    QStringList args = app.arguments().mid(1);
    const int runs = bench::TakeRuns(args, 11);
    if (args.size() != 3) {
        std::fputs("usage: bench_sheet FILE.HYT FOLDER STEM [--runs N]\n", stderr);
        return 2;
    }
    const QString file = args[0];
    QString folder = args[1];
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString stem = args[2];

    qint64 size = 0;
    const double firstPdf = bench::OnceMs([&] { size = OnePdf(file); });
    const double pdfMs = bench::MedianMs(runs, [&] { size = OnePdf(file); });
    const double imageMs = bench::MedianMs(runs, [&] {
        ImageSurface surface(QSizeF(A4WidthMm, A4HeightMm), 150.0);
        DrawOne(surface, file);
        surface.image();
    });

    int drawn = 0;
    qint64 seriesSize = 0;
    const double seriesMs = bench::MedianMs(std::max(3, runs / 3), [&] {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            PdfSurface surface(&buffer);
            drawn = 0;
            for (int n = 0; n < 100; ++n)
                drawn += DrawOne(surface, folder + NumberedTestFileName(stem, n));
            surface.finish();
        }
        seriesSize = pdf.size();
    });

    std::printf("In-process data sheets (A4, default pens), median of %d runs:\n", runs);
    bench::Figure("one sheet to PDF, first in the process (fonts loaded)", firstPdf, "ms");
    bench::Figure(qPrintable(QStringLiteral("one sheet to PDF (%1 bytes)").arg(size)), pdfMs, "ms");
    bench::Figure("one sheet to a 150 dpi ImageSurface", imageMs, "ms");
    bench::Figure(qPrintable(QStringLiteral("%1 sheets into one PDF (%2 bytes)").arg(drawn).arg(seriesSize)),
                  seriesMs, "ms");
    bench::Figure("  a sheet of them", seriesMs / std::max(1, drawn), "ms");
    bench::Figure("peak RSS", bench::PeakRssMiB(), "MiB");
    return drawn == 100 ? 0 : 1;
}
