#include "listcommand.h"

#include "drawingsurface.h"
#include "evaluation.h"
#include "listpages.h"
#include "listselection.h"
#include "session.h"
#include "stratumfile.h"

#include <QFileInfo>
#include <cstdio>

namespace {

void usage(FILE *to)
{
    std::fputs("使い方: hytrace-cli list --selection HYTLIST.DAT [--per-metre] -o OUT.pdf\n"
               "  選択ファイルの試験ファイルを一覧表と同じように計算し、印刷される一覧表の頁を\n"
               "  一つの PDF に書き出します (一覧表の一頁が PDF の一頁)。\n"
               "  --per-metre  揚(注)水量を区間 1 m あたりで表す\n"
               "終了コード: 0 書き出した, 1 選択ファイルか出力先の誤り, 2 使い方の誤り\n",
               to);
}

} // namespace

int RunList(const QStringList &args)
{
    QString selection, out;
    bool perMetre = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--help" || a == u"-h") {
            usage(stdout);
            return 0;
        }
        if (a == u"--per-metre") {
            perMetre = true;
        } else if ((a == u"--selection" || a == u"-o") && i + 1 < args.size()) {
            (a == u"-o" ? out : selection) = args[++i];
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (selection.isEmpty() || out.isEmpty()) {
        usage(stderr);
        return 2;
    }

    Session session;
    session.OwnerLine = DefaultOwnerLine;
    session.PerMetreRate = perMetre ? 1 : 0;
    ResetTestRecordAtStartUp(session.test, 0);
    session.AppFolder = QFileInfo(selection).absolutePath() + u'/';
    ListState list;
    if (!ReadListSelection(selection, list)) {
        std::fprintf(stderr, "選択ファイルを読めません: %s\n", qPrintable(selection));
        return 1;
    }
    StrataState strata;
    ListBoxes boxes{list.Selection, list.ListTitle};
    ListRun run{session, strata, list, boxes, false, {}, {}, {}, {}};
    EvaluateResultList(0, run);

    InstallFontSubstitutions();
    PdfSurface pdf(out);
    ListPageState shown;
    StartListPages(shown, list.LineCount);
    const int pages = PrintAllListPages(pdf, shown, list, session.PerMetreRate, session.OwnerLine);
    if (!pdf.finish()) {
        std::fprintf(stderr, "PDF を書き出せません: %s\n", qPrintable(out));
        return 1;
    }
    std::fprintf(stderr, "%d 行, %d 頁\n", list.LineCount, pages);
    return 0;
}
