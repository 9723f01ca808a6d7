// SPDX-License-Identifier: GPL-3.0-or-later
// The list preview driven by its buttons: paging, printing the shown page and all pages (each a
// document of its own, named for the queue), a new evaluation while it is open, the zoom, and its
// hand-over from the list window.
#include "core/session.h"
#include "list/depthprofilepage.h"
#include "list/depthprofilepreview.h"
#include "list/evaluation.h"
#include "list/ichiranhyo.h"
#include "list/listpages.h"
#include "list/resultlist.h"
#include "settings/printerlayer.h"
#include "sheet/drawingsurface.h"
#include "sheet/printersurface.h"
#include "strata/stratumfile.h"
#include "tests/batch/queuejobs.h"
#include "tests/list/fixtures.h"
#include "tests/support/laptopscreen.h"
#include "ui/common/dialogs.h"
#include "ui/common/pageview.h"
#include "ui/common/windowkeys.h"

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace {

// A printer that keeps what every print document held.
class DocumentPrinter : public ImageSurface
{
public:
    // Recording has to be on from the start, as EndDoc() takes its copy of the page from the
    // recorded items.
    DocumentPrinter() : ImageSurface(QSizeF(A4WidthMm, A4HeightMm), 50, QMarginsF(4, 4, 4, 4))
    {
        setRecording(true);
    }
    // The copy must be taken before the recording is cleared, or each document would be empty.
    // Clearing the name makes a document that was given none show up as an empty entry instead of
    // repeating the previous name.
    void EndDoc() override
    {
        documents << recorded();
        modes << ScaleMode();
        names << m_name;
        m_name.clear();
        clearRecorded();
        ImageSurface::EndDoc();
    }
    void DocName(const QString &name) override { m_name = name; }
    // The three lists grow together in EndDoc(), so the same index means the same document in
    // each.
    QList<QList<DrawnItem>> documents;
    QList<int> modes;
    QStringList names; // of the documents, as the print queue gets them

private:
    QString m_name;
};

// Resets all MaxListLines rows, so going from 100 lines to 2 leaves no old rows behind. The title
// is not touched and the strata are left empty; a test that needs a stratum sets it afterwards.
void fill(ListState &list, int lines)
{
    list.LineCount = lines;
    for (int l = 0; l < MaxListLines; ++l) {
        ListLine &line = list.Lines[static_cast<size_t>(l)];
        line = ListLine{};
        if (l < lines) {
            line[ColBorehole] = QStringLiteral("B%1").arg(l);
            line[ColDepthTop] = " 10.00～";
            line[ColDepthBottom] = " 12.00";
            line[ColRate] = "   1.500 ";
            line[ColKMantissa] = "1.23×10";
            line[ColKExponent] = "-4";
            line[ColStableLevel] = "  3.45";
            line[ColRecoveryLevel] = "  4.56";
        }
    }
}

QStringList texts(const QList<DrawnItem> &items)
{
    QStringList out;
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Text) out << i.text;
    return out;
}

// The pattern is anchored at both ends, so just the "B" and number texts of the rows count and
// their number is the number of filled rows drawn.
QStringList boreholes(const QList<DrawnItem> &items)
{
    return texts(items).filter(QRegularExpression("^B\\d+$"));
}

// The pointer refers into the list passed in. With a temporary, as in frame(shown())->y2, it holds
// until the end of that statement and must not be kept.
const DrawnItem *frame(const QList<DrawnItem> &items)
{
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::Box) return &i;
    return nullptr;
}

} // namespace

class TestResultList : public QObject
{
    Q_OBJECT

    Session session;
    // Shared with the window by reference: a test changes it here and the preview picks that up on
    // its next drawing or printing.
    ListState list;
    std::unique_ptr<DocumentPrinter> printer;
    QPointer<ResultList> preview;

    ResultList *open(int lines)
    {
        fill(list, lines);
        printer = std::make_unique<DocumentPrinter>();
        OpenWindow(preview, [this] { return new ResultList(session, list, *printer); }).openPreview();
        preview->previewSurface().setRecording(true);
        return preview;
    }
    QPushButton *button(int i)
    {
        return preview->findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i));
    }
    QString pageText() { return preview->findChild<QLineEdit *>("PText1")->text(); }
    QList<DrawnItem> shown() { return preview->previewSurface().recorded(); }
    void click(int i)
    {
        preview->previewSurface().clearRecorded();
        QTest::mouseClick(button(i), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first window is opened, so that all pages are measured and drawn
        // with the same substituted faces.
        InstallFontSubstitutions();
        session.OwnerLine = DefaultOwnerLine;
    }
    // Runs after each test and each data row. The wait lets the event loop delete the closed
    // window before the next test opens another. The pointer may already be null here, as after
    // closeButtonCloses().
    void cleanup()
    {
        if (preview) preview->close();
        QTRY_VERIFY(!preview);
    }

    void opensAtThePapersProportions()
    {
        open(3);
        QCOMPARE(preview->windowTitle(), QString("プレビュー (データシート)"));
        const QStringList captions = {"前ページ(&B)", "次ページ(&N)", "表示頁印刷(&P)", "全頁印刷(&A)",
                                      "閉じる(&C)"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(button(i)->text(), captions[i]);
        QCOMPARE(pageText(), QString("(1/1)"));
        QCOMPARE(preview->findChild<QLineEdit *>("PText1")->alignment(), Qt::AlignCenter);
        // Nine tenths of the screen's height, with the fraction cut off by the cast.
        QCOMPARE(preview->height(), static_cast<int>(preview->screen()->geometry().height() * 0.9));
        const DrawingSurface &s = preview->previewSurface();
        QCOMPARE(s.ScaleWidth(), A4WidthMm);
        QCOMPARE(s.ScaleHeight(), A4HeightMm);
        const QImage picture = preview->grab().toImage();
        QVERIFY(!picture.isNull());
        // The preview's font scale brings the page to the paper's size in millimetres.
        QCOMPARE(preview->pageState().ListFrameWidth, 2);
        QVERIFY(qAbs(preview->pageState().ListFontScale -
                     0.9 * preview->screen()->geometry().height() / 1123.0) < 0.1);
    }

    // An empty list of rows marks the case where the click must change nothing.
    void paging_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("bottom");
        QTest::newRow("38 lines: next does nothing") << 38 << 1 << "(1/1)" << QStringList() << 238.0;
        QTest::newRow("39 lines, page 2") << 39 << 1 << "(2/2)" << QStringList({"B38"}) << 238.0;
        QTest::newRow("200 lines, page 6")
            << 200 << 5 << "(6/6)"
            << QStringList({"B190", "B191", "B192", "B193", "B194", "B195", "B196", "B197", "B198", "B199"})
            << 238.0;
    }
    void paging()
    {
        QFETCH(int, lines);
        QFETCH(int, presses);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(double, bottom);
        open(lines);
        for (int i = 0; i < presses; ++i)
            click(1);
        QCOMPARE(pageText(), text);
        if (rows.isEmpty()) {
            QVERIFY(shown().isEmpty()); // not redrawn
            QCOMPARE(preview->pageState().FirstLine, 0);
            return;
        }
        QCOMPARE(boreholes(shown()), rows);
        QVERIFY(texts(shown()).contains(text));
        QCOMPARE(frame(shown())->y2, bottom);
        QCOMPARE(frame(shown())->drawWidth, 2);
        // Pressing on past the end must neither move nor redraw.
        click(1); // the last page: nothing more
        QVERIFY(shown().isEmpty());
        click(0);
        // One page back from the last. With 5 presses that is "(5/6)", starting at B152, as 4 × 38
        // = 152.
        QCOMPARE(pageText(), QStringLiteral("(%1/%2)").arg(presses).arg(presses + 1));
        QCOMPARE(boreholes(shown()).first(), QStringLiteral("B%1").arg((presses - 1) * 38));
    }

    // The page count is 0, yet printing all pages still gives one document: title, page number and
    // the header band, whose frame ends at 10 mm.
    void emptyListPrintsOneHeaderOnlyPage()
    {
        open(0);
        QCOMPARE(pageText(), QString("(1/0)"));
        click(3);
        QCOMPARE(printer->documents.size(), 1);
        const QList<DrawnItem> &page = printer->documents[0];
        QCOMPARE(frame(page)->y2, 10.0);
        // The printer gets a frame pen of 3 where the preview uses 2, so the width also shows
        // which settings a page was drawn with.
        QCOMPARE(frame(page)->drawWidth, 3);
        QVERIFY(texts(page).contains("(1/0)"));
        QVERIFY(texts(page).contains(list.ListTitle));
        QVERIFY(boreholes(page).isEmpty());
        QCOMPARE(printer->modes[0], 6);
        QCOMPARE(printer->names, QStringList{"表 簡易揚水試験結果一覧 (1/0)"});
    }

    void untitledListPagesAreNamedAsTheList()
    {
        // A title of blanks alone, one full-width and one normal, must count as no title, so the
        // documents fall back to "一覧表".
        list.ListTitle = QStringLiteral("　 ");
        open(39);
        click(3);
        // Put back before the comparison: a failing QCOMPARE returns at once and would leave the
        // blank title to the tests that follow.
        list.ListTitle = DefaultListTitle;
        QCOMPARE(printer->names, QStringList({"一覧表 (1/2)", "一覧表 (2/2)"}));
    }

    // Every page of a list written as PDF (the paper's corner is the surface's) and printed keeps 5 mm
    // clear of the paper's edges: the page text, the owner line, a title too long for the table.
    void pagesKeepClearOfThePaperEdges_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << 0 << DefaultListTitle;
        QTest::newRow("a long title, one page") << 38 << QString(63, QChar(u'表'));
        QTest::newRow("three pages") << 100 << DefaultListTitle;
    }
    void pagesKeepClearOfThePaperEdges()
    {
        QFETCH(int, lines);
        QFETCH(QString, title);
        fill(list, lines);
        list.ListTitle = title;
        auto cleanup = qScopeGuard([this] { list.ListTitle = DefaultListTitle; });
        if (lines > 0) list.Lines[0][ColBorehole] = QString(500, QChar(u'B'));
        // The surface's corner at the paper's (a PDF), and 4 mm inside it (a printer's printable area).
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        PdfSurface pdf(&buffer, 300);
        pdf.setRecording(true);
        ListPageState shown;
        StartListPages(shown, list.LineCount);
        const int pages = PrintAllListPages(pdf, shown, list, 0, session.OwnerLine);
        QCOMPARE(pages, std::max(1, (lines + 37) / 38));
        QVERIFY(pdf.finish());
        DocumentPrinter printer;
        PrintAllListPages(printer, shown, list, 0, session.OwnerLine);
        QList<std::pair<double, QList<DrawnItem>>> surfaces{{0, pdf.recorded()}};
        for (const QList<DrawnItem> &page : printer.documents)
            surfaces.append({4, page});
        for (const auto &[margin, items] : surfaces) {
            QVERIFY(!items.isEmpty());
            for (const DrawnItem &i : items) {
                const double offsetX = ListLeftMargin + margin, offsetY = ListTopMargin + margin;
                const double left = std::min(i.x, i.x2) + offsetX, right = std::max(i.x, i.x2) + offsetX;
                const double top = std::min(i.y, i.y2) + offsetY, bottom = std::max(i.y, i.y2) + offsetY;
                QVERIFY2(left >= 5 && top >= 5 && right <= A4WidthMm - 5 && bottom <= A4HeightMm - 5,
                         qPrintable(QStringLiteral("\"%1\" at %2, %3 - %4, %5 mm")
                                        .arg(i.text)
                                        .arg(left)
                                        .arg(top)
                                        .arg(right)
                                        .arg(bottom)));
            }
        }
    }

    void printAllMakesOneDocumentAPage()
    {
        // The second page is shown before everything is printed. This proves that printing starts
        // at page 1 whatever is shown, and that the preview is still on its page afterwards.
        open(76);
        click(1);
        click(3);
        QCOMPARE(printer->documents.size(), 2);
        QVERIFY(texts(printer->documents[0]).contains("(1/2)"));
        QVERIFY(texts(printer->documents[1]).contains("(2/2)"));
        QCOMPARE(boreholes(printer->documents[0]).size(), 38);
        QCOMPARE(boreholes(printer->documents[1]).first(), QString("B38"));
        // Printed at full size: a 10 point text on the printer, the preview's scale untouched.
        for (const DrawnItem &i : printer->documents[0])
            if (i.text == "B0") QCOMPARE(i.fontSize, 10.0);
        QCOMPARE(preview->pageState().FirstLine, 38);
        QCOMPARE(pageText(), QString("(2/2)"));
        QVERIFY(shown().isEmpty()); // printing does not redraw the preview

        click(2);
        QCOMPARE(printer->documents.size(), 3);
        QVERIFY(texts(printer->documents[2]).contains("(2/2)"));
        // Each document is named by the list's title and its page.
        QCOMPARE(printer->names,
                 QStringList({"表 簡易揚水試験結果一覧 (1/2)", "表 簡易揚水試験結果一覧 (2/2)",
                              "表 簡易揚水試験結果一覧 (2/2)"}));
        click(0);
        // The pen width of 2 below shows that the printer's settings have not leaked into the
        // preview.
        QCOMPARE(pageText(), QString("(1/2)"));
        QVERIFY(frame(shown())->drawWidth == 2);
    }

    void newEvaluationWhileOpenStartsAgain()
    {
        open(5);
        // The list is filled before showNewList(), which pages and draws from the shared list as
        // it stands.
        fill(list, 100);
        preview->showNewList();
        QCOMPARE(pageText(), QString("(1/3)"));
        QCOMPARE(preview->pageState().RowsOnPage, 38);
        // Nothing was recorded when the window opened, so these 38 rows come from showNewList()
        // alone.
        QCOMPARE(boreholes(shown()).size(), 38);
        click(1);
        click(1);
        // Two pages take 76 of the 100 lines, which leaves 24.
        QCOMPARE(boreholes(shown()).size(), 24);
    }

    void printedRowOnTheRealFace_data()
    {
        QTest::addColumn<QString>("stratum");
        QTest::addColumn<double>("points");
        QTest::newRow("fits at 10") << "砂質土～礫混り土" << 10.0;
        QTest::newRow("shrinks to 7.5") << "砂質土～風化花崗岩（マサ土）層" << 7.5;
        QTest::newRow("too wide even at 6: cut") << QString(40, QChar(0x7802)) << 6.0;
    }
    void printedRowOnTheRealFace()
    {
        QFETCH(QString, stratum);
        QFETCH(double, points);
        open(1);
        list.Lines[0][ColStratum] = stratum;
        click(2);
        QCOMPARE(printer->documents.size(), 1);
        const QList<DrawnItem> &page = printer->documents[0];
        const DrawnItem *s = nullptr, *mantissa = nullptr, *exponent = nullptr;
        QList<const DrawnItem *> owner;
        for (const DrawnItem &i : page) {
            if (i.kind == DrawnItem::Text && i.x == 124.0) s = &i;
            if (i.text == "1.23×10") mantissa = &i;
            if (i.text == "-4") exponent = &i;
            if (i.fontName == "@ＭＳ ゴシック") owner << &i;
        }
        QVERIFY(s && mantissa && exponent);
        QCOMPARE(s->fontSize, points);
        // Inside the column, 1 mm clear of the frame at 170; a text too wide even at 6 points is cut.
        const double width = s->x2 - s->x;
        QVERIFY2(width <= StratumColumnWidthMm, qPrintable(QString::number(width)));
        if (stratum.size() == 40) {
            QVERIFY(s->text.endsWith(QStringLiteral("砂…")));
            QVERIFY(width > StratumColumnWidthMm - 4);
        } else {
            QCOMPARE(s->text, stratum);
            if (points < 10) { // half a point larger would not fit
                printer->FontName(ListFace);
                printer->FontSize(points + 0.5);
                QVERIFY(printer->TextWidth(stratum) > StratumColumnWidthMm);
            }
        }
        // The exponent at 6 points right after the mantissa, on the same top; the pair centred in the
        // column from 68 to 90 mm as if the exponent were a "+".
        QCOMPARE(exponent->fontSize, 6.0);
        QCOMPARE(exponent->y, mantissa->y);
        QVERIFY(qAbs(exponent->x - mantissa->x2) < 0.01);
        QVERIFY(mantissa->x > 68 && exponent->x2 < 90);
        // The owner line upwards in the vertical face, ending at the frame's bottom (16 mm).
        QCOMPARE(owner.size(), DefaultOwnerLine.size());
        QVERIFY(owner.first()->y > owner.last()->y);
        QVERIFY(qAbs(owner.first()->y2 - 16.0) < 0.01);
        QCOMPARE(owner.first()->x, -ListLeftMargin + ListEdgeClearance);
    }

    void zoomFollowsThePages()
    {
        open(76);
        preview->activateWindow();
        // The shortcut below goes to the widget with the focus, and there is none until the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(preview));
        PageView &page = preview->pageView();
        // The cast to a reference throws if the preview draws on another kind of surface, so the
        // test fails here instead of comparing the wrong picture.
        auto &picture = dynamic_cast<ImageSurface &>(preview->previewSurface());
        QCOMPARE(page.zoom(), 1.0);
        QCOMPARE(page.picture(), picture.image());
        // The zoom in Japanese, on buttons and in the page's context menu.
        QStringList menu;
        for (const QAction *a : page.actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu, QStringList({"拡大", "縮小", "-", "幅に合わせる", "ページ全体"}));
        QCOMPARE(preview->findChild<QToolButton *>("FitWidth")->text(), QStringLiteral("幅"));
        QCOMPARE(preview->findChild<QToolButton *>("FitWholePage")->toolTip(),
                 QStringLiteral("用紙全体を表示 (Ctrl + 0)"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        TurnWheel(page.viewport(), QPoint(40, 40), 1);
        // One shortcut step and one wheel notch together give 1.25 × 1.25.
        QCOMPARE(page.zoom(), 1.5625);
        // The next page is drawn at the zoom shown, anew at its size.
        click(1);
        QCOMPARE(pageText(), QString("(2/2)"));
        QCOMPARE(page.zoom(), 1.5625);
        // Width and height are rounded separately to whole pixels: a page 600 wide becomes 937.5
        // and so 938.
        const QSize size(int(std::lround(page.pageSize().width() * 1.5625)),
                         int(std::lround(page.pageSize().height() * 1.5625)));
        // Builds the expected picture independently with the same drawing function. It has to
        // match the preview in pixel size, resolution and background, as the images are compared
        // pixel by pixel.
        ImageSurface expected(size, preview->screen()->logicalDotsPerInchX(), 1,
                              preview->palette().color(QPalette::Window));
        // The printer gives its paper in twips; dividing by the twips in an inch and multiplying
        // by 25.4 gives the millimetres that the page is laid out in.
        expected.ScaleWidth(printer->Width() / TwipsPerInch * MmPerInch); // the paper in millimetres
        expected.ScaleHeight(printer->Height() / TwipsPerInch * MmPerInch);
        ListPageState zoomed = preview->pageState();
        // Positions follow the surface's scale but text sizes follow this factor, so it has to
        // grow with the zoom or the texts would stay small in a larger frame. The change is made
        // on a copy, not on the preview's state.
        zoomed.ListFontScale *= 1.5625;
        DrawListPage(expected, zoomed, list, session.PerMetreRate, session.OwnerLine);
        QCOMPARE(page.picture(), expected.image());
        // The preview's own picture and the printed page do not change with the zoom.
        QCOMPARE(picture.image().size(), page.pageSize());
        click(2);
        for (const DrawnItem &i : printer->documents.last())
            if (i.text == "B38") QCOMPARE(i.fontSize, 10.0);
        // Back at 1.0 the view shows the preview's own picture again, not one drawn for the zoom.
        QTest::mouseClick(preview->findChild<QToolButton *>("FitWholePage"), Qt::LeftButton);
        QCOMPARE(page.zoom(), 1.0);
        QCOMPARE(page.picture(), picture.image());
    }

    void closeButtonCloses()
    {
        open(1);
        click(4);
        QTRY_VERIFY(!preview);
        // The list belongs to the test and must survive the window.
        QCOMPARE(list.LineCount, 1); // the table stays
    }

    // "深度分布(&Z)" in the list window: the rows' tests a page a borehole in a preview of their own that
    // pages, zooms and prints each page as a document of its own, named for the queue.
    void depthProfileFromTheListWindow()
    {
        QTemporaryDir data, app;
        session.AppFolder = app.path();
        TestRecord second = ListFixtures::pumpingTest();
        second.BoreholeNo = QStringLiteral("No.2");
        QString error;
        QVERIFY(
            WriteTestFile(data.filePath(QStringLiteral("P-00.HYT")), ListFixtures::pumpingTest(), &error));
        QVERIFY(WriteTestFile(data.filePath(QStringLiteral("P-01.HYT")), second, &error));
        StrataState strata;
        ScriptedDialogs dialogs;
        IchiranHyo window(session, strata, list, dialogs);
        auto printer = std::make_unique<DocumentPrinter>();
        DocumentPrinter &printed = *printer;
        QObject::connect(&window, &IchiranHyo::depthProfileReady, &window,
                         DepthProfileCommand(session, nullptr, [&printer] { return std::move(printer); }));
        window.openList();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(window.findChild<QLineEdit *>("Text1(0)"), data.path());
        QTest::keyClick(window.findChild<QLineEdit *>("Text1(0)"), Qt::Key_Return);
        QTest::keyClicks(window.findChild<QLineEdit *>("Text2(0)"), QStringLiteral("P-"));
        QTest::keyClick(&window, Qt::Key_Z, Qt::AltModifier);

        // A button's access key clicks it a moment later, as a press of the button shows.
        const auto preview = [] {
            DepthProfilePreview *found = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<DepthProfilePreview *>(w)) found = p;
            return found;
        };
        QTRY_VERIFY(preview());
        QPointer<DepthProfilePreview> shown = preview();
        QVERIFY(shown);
        const auto closeIt = qScopeGuard([&shown] {
            if (shown) shown->close();
        });
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowTitle(), QStringLiteral("プレビュー (深度分布)"));
        QCOMPARE(shown->pageCount(), 2);
        QLineEdit *pageText = shown->findChild<QLineEdit *>("PText1");
        QCOMPARE(pageText->text(), QStringLiteral("(1/2)"));
        const auto press = [&shown](int i) {
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i)),
                              Qt::LeftButton);
        };
        press(0); // nothing before the first page
        QCOMPARE(pageText->text(), QStringLiteral("(1/2)"));
        press(1);
        QCOMPARE(pageText->text(), QStringLiteral("(2/2)"));
        press(1); // nor after the last
        QCOMPARE(shown->shownPage(), 1);

        // Zoomed: the page drawn anew at its size, as the page drawing draws it. The zoom keys belong to
        // the preview's window, once the window system has made it the active one.
        PageView &page = shown->pageView();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(&page, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(page.zoom(), 1.25);
        ImageSurface expected(page.picture().size(), shown->screen()->logicalDotsPerInchX(), 1,
                              shown->palette().color(QPalette::Window));
        expected.ScaleWidth(printed.Width() / TwipsPerInch * MmPerInch);
        expected.ScaleHeight(printed.Height() / TwipsPerInch * MmPerInch);
        ListBoxes boxes = window.boxes();
        ListRun again{session, strata, list, boxes, false, {}, {}, {}, {}};
        const std::vector<BoreholeProfile> profiles = CollectDepthProfiles(again);
        const double fontScale =
            page.pageSize().width() * TwipsPerInch / shown->screen()->logicalDotsPerInchX() / printed.Width();
        DrawDepthProfilePage(expected, profiles[1], QStringLiteral("(2/2)"), session.OwnerLine,
                             fontScale * 1.25);
        QCOMPARE(page.picture(), expected.image());

        // The page shown, then all pages: in millimetres at full size, named by title, borehole and page.
        press(2);
        press(3);
        QCOMPARE(printed.names, (QStringList{"透水係数の深度分布 No.2 (2/2)", "透水係数の深度分布 No.1 (1/2)",
                                             "透水係数の深度分布 No.2 (2/2)"}));
        QCOMPARE(printed.modes, (QList<int>{MillimetreUnits, MillimetreUnits, MillimetreUnits}));
        QCOMPARE(texts(printed.documents[1]).filter(QStringLiteral("地点番号　No.1")).size(), 1);

        // Again, from the list window: the same preview from its first page. No test at all: a message
        // instead.
        press(1);
        const auto profileKey = [&window] {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_Z, Qt::AltModifier);
        };
        profileKey();
        QTRY_COMPARE(pageText->text(), QStringLiteral("(1/2)"));
        QCOMPARE(preview(), shown.data());
        window.findChild<QLineEdit *>("Text2(0)")->setText(QStringLiteral("NONE-"));
        profileKey();
        QTRY_COMPARE(dialogs.asked.size(), size_t(1));
        QVERIFY(dialogs.asked[0].text.startsWith(QStringLiteral("深度分布を描く試験がありません。")));
        QCOMPARE(pageText->text(), QStringLiteral("(1/2)"));
        session.AppFolder.clear();
    }

    void pagesReachTheTestQueue()
    {
        REQUIRE_CUPS_TEST_QUEUE();
        PrinterLayer layer;
        QVERIFY(layer.selectPrinter(TestQueue));
        // Other tests print on the same queue at the same time: the jobs are known by the list's title.
        const QString title = "一覧 " + QUuid::createUuid().toString(QUuid::WithoutBraces);
        list.ListTitle = title;
        const auto restoreTitle = qScopeGuard([this] { list.ListTitle = DefaultListTitle; });
        fill(list, 76);
        OpenWindow(preview, [&] {
            return new ResultList(session, list, std::make_unique<PrinterSurface>(layer));
        }).openPreview();
        click(3);
        // Two pages, two jobs, named by the title and the page.
        EXPECT_TEST_QUEUE_JOBS(title + " (1/2)", 1);
        EXPECT_TEST_QUEUE_JOBS(title + " (2/2)", 1);
    }

    // The list window sends a signal and PrintedListCommand opens the preview. A second signal
    // must reuse the open window with its printer, so the factory runs once.
    void listWindowHandsOver()
    {
        StrataState strata;
        ScriptedDialogs dialogs;
        IchiranHyo window(session, strata, list, dialogs);
        int printersMade = 0;
        QObject::connect(&window, &IchiranHyo::printedListReady, &window,
                         PrintedListCommand(session, list, window.parentWidget(),
                                            [&printersMade]() -> std::unique_ptr<DrawingSurface> {
                                                ++printersMade;
                                                return std::make_unique<DocumentPrinter>();
                                            }));
        fill(list, 40);
        emit window.printedListReady();
        QList<ResultList *> open;
        // The command creates the window itself and gives no pointer back, so it is looked up
        // among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ResultList *>(w)) open << r;
        QCOMPARE(open.size(), 1);
        // Kept in the member so that the helpers work on this window and cleanup() closes it.
        preview = open[0];
        QVERIFY(preview->isVisible());
        QCOMPARE(pageText(), QString("(1/2)"));
        // Moves off page 1 first; otherwise the return to the first page with the new list would
        // not be tested.
        click(1);
        fill(list, 2);
        emit window.printedListReady(); // the same window shows the new list from its first page
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<ResultList *>(w) != nullptr && w->isVisible();
        QCOMPARE(count, 1);
        QCOMPARE(printersMade, 1);
        QCOMPARE(pageText(), QString("(1/1)"));
    }
};

LAPTOP_SCREEN_TEST_MAIN(TestResultList)
#include "tst_resultlist.moc"
