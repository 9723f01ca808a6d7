// SPDX-License-Identifier: GPL-3.0-or-later
// The data sheet preview: sizing from the printer's page, the A4 lock and the paper notice, the counts
// from the main window, the tick after a failed analysis, one printed page per PrintDataSheet, the
// name of the print job, and the zoom on a laptop's screen.
#include "core/entryform.h"
#include "settings/printerlayer.h"
#include "sheet/frmview.h"
#include "sheet/printdatasheet.h"
#include "sheet/printersurface.h"
#include "tests/settings/cupstestqueue.h"
#include "tests/sheet/sheetfixtures.h"
#include "tests/support/laptopscreen.h"
#include "ui/common/dialogs.h"
#include "ui/common/pageview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The main window as the preview sees it: an entry form whose rate volume and recovery level boxes are
// filled, shown in boxes of the main window's names, and its "解析不能(&X)" box, whose click rule runs
// when the form marks the test.
class FakeMainWindow : public QWidget
{
public:
    explicit FakeMainWindow(int rateRows, int recoveryRows)
    {
        const auto addBox = [this](const QString &name, bool filled, const QString &text) {
            auto *box = new QLineEdit(this);
            box->setObjectName(name);
            connect(box, &QLineEdit::textChanged, box,
                    [this, name](const QString &t) { form.setText(name, t); });
            if (filled) box->setText(text);
        };
        for (int i = 1; i <= 8; ++i)
            addBox(QStringLiteral("q1(%1)").arg(i), i <= rateRows, QStringLiteral("10.0"));
        for (int i = 1; i <= 29; ++i)
            addBox(QStringLiteral("wl2(%1)").arg(i), i <= recoveryRows, QStringLiteral("4.000"));
        check = new QCheckBox(QStringLiteral("解析不能(&X)"), this);
        check->setObjectName(QStringLiteral("Check1"));
        connect(check, &QCheckBox::toggled, check, [this](bool on) { form.setAnalysisImpossible(on); });
        connect(&form, &EntryForm::checkedChanged, check, [this](const EntryKey &key, bool on) {
            if (key.field == EntryField::AnalysisImpossible && on != check->isChecked()) check->click();
        });
    }
    TestRecord record;
    DocumentState document;
    EntryForm form{record, document};
    QCheckBox *check = nullptr;
    QPointer<FrmView> preview; // the data sheet preview open over the window
};

// A field of pdfinfo's report on the file; a null text when there is no such file or field.
QString pdfInfo(const QString &path, const QString &field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished()) return {};
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(field + u':')) return line.mid(field.size() + 1).trimmed();
    return {};
}

int pdfPages(const QString &path)
{
    const QString pages = pdfInfo(path, QStringLiteral("Pages"));
    return pages.isNull() ? -1 : pages.toInt();
}

// The document's title as the PDF keeps it: the name the print job carried.
QString pdfTitle(const QString &path)
{
    return pdfInfo(path, QStringLiteral("Title"));
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sheet of the opening drawn as the preview draws it at a zoom, recording: the values derived
// from the window's fill at the opening, the preview's scale times the zoom.
std::unique_ptr<ImageSurface> sheetAt(const Session &opening, const WindowFill &fill, const FrmView &view,
                                      double zoom)
{
    TestRecord test = opening.test;
    AnalysisResult analysis = opening.analysis;
    DeriveFromWindow(test, analysis, fill);
    const qreal ratio = view.devicePixelRatioF();
    const QSize size = view.pageView().pageSize();
    auto surface = std::make_unique<ImageSurface>(
        QSize(int(std::lround(std::lround(size.width() * zoom) * ratio)),
              int(std::lround(std::lround(size.height() * zoom) * ratio))),
        view.logicalDpiX() * ratio, ratio, view.palette().color(QPalette::Base));
    surface->setRecording(true);
    DrawDataSheet({*surface, test, analysis, opening.settings, opening.OwnerLine,
                   static_cast<float>(view.surfaceScale() * zoom), PreviewLineWidths});
    return surface;
}

// The height in logical pixels of the ink of the first number with two decimals the sheet drew (a
// value of the tables), in the picture shown; where it lies comes from the recording of the same
// drawing.
double digitInkHeight(ImageSurface &recording, const QImage &picture)
{
    const QRegularExpression number(QStringLiteral("^\\d+\\.\\d\\d$"));
    const double pxPerMm = picture.width() / recording.ScaleWidth(); // the sheet is drawn in millimetres
    for (const DrawnItem &item : recording.recorded()) {
        if (item.kind != DrawnItem::Text || !number.match(item.text).hasMatch()) continue;
        const QRect box(QPoint(int((item.x - recording.ScaleLeft()) * pxPerMm),
                               int((item.y - recording.ScaleTop()) * pxPerMm)),
                        QPoint(int((item.x2 - recording.ScaleLeft()) * pxPerMm),
                               int((item.y2 - recording.ScaleTop()) * pxPerMm)));
        int first = -1, last = -1;
        for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return first < 0 ? 0 : (last - first + 1) / picture.devicePixelRatio();
    }
    return 0;
}

} // namespace

class TestFrmView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init()
    {
        dialogs.asked.clear();
        session = Session{};
        session.test = SamplePumpingTest();
        session.OwnerLine = DefaultOwnerLine;
        QVERIFY(dir.isValid());
        pdf = dir.filePath(QStringLiteral("sheet%1.pdf").arg(++pdfCount));
        printer = std::make_unique<PrinterLayer>();
        printer->setOutputPdf(pdf);
    }

    void sizedToThePage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("a4Locked");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("notice");
        QTest::newRow("A4 portrait") << 1 << 0 << true << false;
        QTest::newRow("landscape: as wide as 0.9 screen heights, with the notice") << 2 << 0 << false << true;
        QTest::newRow("landscape under the A4 lock: portrait") << 2 << 1 << true << false;
    }
    void sizedToThePage()
    {
        QFETCH(int, orientation);
        QFETCH(int, a4Locked);
        QFETCH(bool, portrait);
        QFETCH(bool, notice);
        QVERIFY(printer->setPaperSize(9));
        QVERIFY(printer->setOrientation(orientation));
        session.settings.A4Locked = static_cast<int16_t>(a4Locked);
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("プレビュー"));
        QCOMPARE(printer->orientation(), portrait ? 1 : 2);

        const int screenHeight = view->screen()->geometry().height();
        const QSizeF page = printer->printer().pageLayout().fullRect(QPageLayout::Millimeter).size();
        if (portrait) {
            QCOMPARE(view->height(), qRound(0.9 * screenHeight));
            QCOMPARE(view->width(), qRound(view->height() * page.width() / page.height()));
        } else {
            QCOMPARE(view->width(), qRound(0.9 * screenHeight));
            QCOMPARE(view->height(), qRound(view->width() * page.height() / page.width()));
        }
        const double clientTwips = view->width() * 1440.0 / view->logicalDpiX();
        QVERIFY(qAbs(view->surfaceScale() - clientTwips / (page.width() / 25.4 * 1440)) < 1e-6);

        if (notice) {
            QCOMPARE(messages().size(), 1);
            QCOMPARE(messages()[0].icon, QMessageBox::Information);
            QCOMPARE(messages()[0].title, QStringLiteral("計算表作成"));
            QCOMPARE(messages()[0].text, QStringLiteral("用紙設定をしてください(Ａ４縦)。"));
        } else {
            QVERIFY(messages().isEmpty());
        }
        QVERIFY(view->isVisible());
        QVERIFY(view->lastOutcome().ok);

        auto *print = view->findChild<QPushButton *>(QStringLiteral("Command1(0)"));
        auto *close = view->findChild<QPushButton *>(QStringLiteral("Command1(1)"));
        QVERIFY(print && close);
        QCOMPARE(print->text(), QStringLiteral("印刷(&P)"));
        QCOMPARE(close->text(), QStringLiteral("閉じる(&C)"));
        QCOMPARE(close->x(), print->width());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(view.isNull());
        QCOMPARE(pdfPages(pdf), -1); // nothing printed
    }

    void countsComeFromTheWindow()
    {
        FakeMainWindow main(3, 20);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        QCOMPARE(session.test.RateRowCount, 3);
        QCOMPARE(session.test.RecRowCount, 20);
        // The picture holds the sheet: ink under the title.
        const QImage &picture = view->picture();
        int dark = 0;
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, picture.height() / 2)) < 128;
        QVERIFY(dark > 5);
        // A second data-sheet command while it is open does nothing.
        QVERIFY(!OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main));
        view->close();
        QTRY_VERIFY(view.isNull());
        QPointer<FrmView> again =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(again);
        again->close();
    }

    void failedAnalysisTicksTheBox_data()
    {
        QTest::addColumn<bool>("tickedBefore");
        QTest::newRow("not ticked: clicked") << false;
        QTest::newRow("ticked already: stays") << true;
    }
    void failedAnalysisTicksTheBox()
    {
        QFETCH(bool, tickedBefore);
        FakeMainWindow main(5, 3); // three readings: no window of four points
        main.check->setChecked(tickedBefore);
        QSignalSpy clicks(main.check, &QCheckBox::clicked);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        QVERIFY(session.test.analysisImpossible());
        QVERIFY(main.check->isChecked());
        QCOMPARE(clicks.size(), tickedBefore ? 0 : 1);
        view->close();
    }

    void failedAnalysisAtThePrintTicksTheBox()
    {
        // The entries change while the preview is open, and the print's analysis fails.
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        QVERIFY(!main.check->isChecked());
        for (int i = 4; i <= 25; ++i)
            main.findChild<QLineEdit *>(QStringLiteral("wl2(%1)").arg(i))->clear();
        QSignalSpy clicks(main.check, &QCheckBox::clicked);
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QTRY_VERIFY(view.isNull());
        QVERIFY(session.test.analysisImpossible());
        QVERIFY(main.check->isChecked());
        QCOMPARE(clicks.size(), 1);
    }

    void drawingFailureStillOpens()
    {
        FakeMainWindow main(0, 25); // no pumping interval: 0 / 0
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view && view->isVisible());
        QVERIFY(!view->lastOutcome().ok);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].title, QStringLiteral("簡易揚水試験"));
        QCOMPARE(messages()[0].text, QStringLiteral("入力データに不備があります。"));
        view->close();
    }

    void printButtonPrintsTheEntriesOfNow()
    {
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        session.test.SurveyName = QStringLiteral("印刷前に変えた件名");
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QTRY_VERIFY(view.isNull());
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("印刷前に変えた件名")));
        QVERIFY(text.contains(QStringLiteral("簡 易 揚 水 試 験 結 果")));
    }

    void printDataSheetIsOnePageADocument()
    {
        FakeMainWindow main(5, 25);
        const LineWidths widths{0, 1, 2, 3, 3};
        QVERIFY(PrintDataSheet(session, *printer, dialogs, main.form.fill(), widths, "BH1-01.HYT").ok);
        QVERIFY(!printer->documentOpen());
        QCOMPARE(pdfPages(pdf), 1);
        QCOMPARE(pdfTitle(pdf), QStringLiteral("BH1-01.HYT"));
        // A failed drawing still ends its document with what was drawn.
        const QString second = dir.filePath(QStringLiteral("failed.pdf"));
        printer->setOutputPdf(second);
        FakeMainWindow empty(0, 25);
        const DataSheetOutcome outcome =
            PrintDataSheet(session, *printer, dialogs, empty.form.fill(), widths, "x.HYT");
        QVERIFY(!outcome.ok);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(pdfPages(second), 1);
        QVERIFY(pdfText(second).contains(QStringLiteral("平均揚水量")));
    }

    void printerSurfaceIsThePaper()
    {
        QVERIFY(printer->setPaperSize(9));
        QVERIFY(printer->setOrientation(1));
        PrinterSurface surface(*printer);
        QCOMPARE(qRound(surface.Width()), qRound(210 / 25.4 * 1440));
        QCOMPARE(qRound(surface.Height()), qRound(297 / 25.4 * 1440));
        QCOMPARE(surface.PaperSize(), 9);
        QVERIFY(surface.Orientation(2));
        QCOMPARE(surface.Orientation(), 2);
        QCOMPARE(qRound(surface.Width()), qRound(297 / 25.4 * 1440));
        // Millimetres over the printable area.
        surface.ScaleMode(MillimetreUnits);
        const QRectF printable = printer->printer().pageLayout().paintRect(QPageLayout::Millimeter);
        QVERIFY(qAbs(surface.ScaleWidth() - printable.width()) < 0.05);
    }

    void opensOnALaptop()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(),
                 QSize(LaptopScreenWidth, LaptopScreenHeight));
    }

    void zoomByKeysAndWheel_data()
    {
        // What the user does, in order: "+", "=", "-", "0" with Ctrl ("k+" on the number pad); "w3" / "w-2"
        // the wheel turned so many notches with Ctrl held, "s-1" without.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("fit");
        const int none = int(PageView::Fit::None), whole = int(PageView::Fit::WholePage);
        QTest::newRow("opening: the whole page") << QStringList{} << 1.0 << whole;
        QTest::newRow("Ctrl + ＋") << QStringList{"+"} << 1.25 << none;
        QTest::newRow("Ctrl + = (the ＋ key without Shift)") << QStringList{"="} << 1.25 << none;
        QTest::newRow("Ctrl + ＋ and － of the number pad") << QStringList{"k+", "k+", "k-"} << 1.25 << none;
        QTest::newRow("Ctrl + ＋ twice, Ctrl + －") << QStringList{"+", "+", "-"} << 1.25 << none;
        QTest::newRow("Ctrl + － below the opening") << QStringList{"-"} << 0.8 << none;
        QTest::newRow("Ctrl + 0: the whole page again") << QStringList{"+", "+", "0"} << 1.0 << whole;
        QTest::newRow("as far as it goes") << QStringList(12, "+") << PageView::MaxZoom << none;
        QTest::newRow("Ctrl + wheel, one notch away") << QStringList{"w1"} << 1.25 << none;
        QTest::newRow("Ctrl + wheel, two notches back") << QStringList{"w-2"} << 0.64 << none;
        QTest::newRow("the wheel alone scrolls") << QStringList{"+", "+", "s-1"} << 1.5625 << none;
    }
    void zoomByKeysAndWheel()
    {
        QFETCH(QStringList, steps);
        QFETCH(double, zoom);
        QFETCH(int, fit);
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        PageView &page = view->pageView();
        const QSize opening = view->size();
        QCOMPARE(page.pageSize(), opening);
        QWidget *picture = page.widget();
        const QPoint at(opening.width() / 3, opening.height() / 2); // the pointer, over the page
        int scrolled = 0;
        for (const QString &step : steps) {
            const QPointF onPage = QPointF(picture->mapFrom(page.viewport(), at)) / page.zoom();
            if (step.startsWith(u'w') || step.startsWith(u's')) {
                const int before = page.verticalScrollBar()->value();
                TurnWheel(page.viewport(), at, step.mid(1).toInt(),
                          step.startsWith(u'w') ? Qt::ControlModifier : Qt::NoModifier);
                scrolled += page.verticalScrollBar()->value() - before;
                // Zooming by the wheel keeps the point of the page under the pointer.
                if (step.startsWith(u'w') && picture->width() >= page.viewport()->width())
                    QVERIFY((QPointF(picture->mapFrom(page.viewport(), at)) / page.zoom() - onPage)
                                .manhattanLength() < 2);
                continue;
            }
            // "k": a key of the number pad.
            const QString key = step.startsWith(u'k') ? step.mid(1) : step;
            const Qt::KeyboardModifiers keys =
                step.startsWith(u'k') ? Qt::ControlModifier | Qt::KeypadModifier : Qt::ControlModifier;
            QTest::keyClick(QApplication::focusWidget(),
                            key == "+"   ? Qt::Key_Plus
                            : key == "=" ? Qt::Key_Equal
                            : key == "-" ? Qt::Key_Minus
                                         : Qt::Key_0,
                            keys);
        }
        QVERIFY(qAbs(page.zoom() - zoom) < 1e-9);
        QCOMPARE(int(page.fit()), fit);
        // The page is drawn at the size of its zoom.
        const QSize shown(int(std::lround(opening.width() * zoom)),
                          int(std::lround(opening.height() * zoom)));
        QCOMPARE(picture->size(), shown);
        QCOMPARE(page.picture().size(), shown * view->devicePixelRatio());
        if (steps.contains("s-1")) QVERIFY(scrolled > 0);
        view->close();
    }

    void zoomedSheetIsTheOpeningsDrawnLarger()
    {
        FakeMainWindow main(5, 25);
        const Session opening = session;
        const WindowFill fill = main.form.fill();
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        // Changes in the main window after the opening do not reach the preview, zoomed or not.
        for (int i = 10; i <= 25; ++i)
            main.findChild<QLineEdit *>(QStringLiteral("wl2(%1)").arg(i))->clear();
        session.test.SurveyName = QStringLiteral("開いた後の件名");
        const TestRecord before = session.test;
        view->pageView().setZoom(2);
        QCOMPARE(view->pageView().picture(), sheetAt(opening, fill, *view, 2)->image());
        // Zooming leaves the current test alone.
        QCOMPARE(session.test.RecRowCount, before.RecRowCount);
        QCOMPARE(session.test.SurveyName, before.SurveyName);
        view->pageView().setZoom(1);
        QCOMPARE(view->pageView().picture(), view->picture());
        view->close();
    }

    void digitsBecomeReadableOnALaptop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl + ＋ four times") << "keys";
        QTest::newRow("the window as wide as the screen, fitted to its width") << "width";
        QTest::newRow("the zoom buttons, three steps") << "buttons";
    }
    void digitsBecomeReadableOnALaptop()
    {
        QFETCH(QString, how);
        FakeMainWindow main(5, 25);
        const Session opening = session;
        const WindowFill fill = main.form.fill();
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        PageView &page = view->pageView();
        // At the opening a value of the tables is about 6 pixels high: too small to read.
        const double small = digitInkHeight(*sheetAt(opening, fill, *view, 1), page.picture());
        QVERIFY2(small > 3 && small < 8, qPrintable(QString::number(small)));
        if (how == "keys") {
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        } else if (how == "width") {
            view->resize(LaptopScreenWidth, view->height());
            QTRY_COMPARE(page.width(), LaptopScreenWidth);
            QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("FitWidth")), Qt::LeftButton);
            QCOMPARE(page.fit(), PageView::Fit::Width);
            // As wide as the view beside its vertical scroll bar.
            QTRY_COMPARE(page.widget()->width(), page.viewport()->width());
        } else {
            auto *zoomIn = view->findChild<QToolButton *>(QStringLiteral("ZoomIn"));
            QCOMPARE(zoomIn->text(), QStringLiteral("拡大"));
            QVERIFY(zoomIn->toolTip().startsWith(QStringLiteral("拡大")));
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(zoomIn, Qt::LeftButton);
        }
        const double large = digitInkHeight(*sheetAt(opening, fill, *view, page.zoom()), page.picture());
        QVERIFY2(large >= 11, qPrintable(QStringLiteral("%1 px at zoom %2").arg(large).arg(page.zoom())));
        qInfo("%.0f px high at the opening, %.0f px at zoom %.2f", small, large, page.zoom());
        view->close();
    }

    void printedSheetIsNamedByItsFile_data()
    {
        QTest::addColumn<QString>("documentPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("a file") << "/data/調査/BH1-01.HYT"
                                << "BH1-01.HYT";
        QTest::newRow("a folder written with backslashes") << "C:\\data\\BH2-03.HYT"
                                                           << "BH2-03.HYT";
        QTest::newRow("a new test") << ""
                                    << "データシート (新規データ)";
    }
    void printedSheetIsNamedByItsFile()
    {
        QFETCH(QString, documentPath);
        QFETCH(QString, name);
        session.document.DocumentPath = documentPath;
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, *printer, dialogs, &main);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QTRY_VERIFY(view.isNull());
        QCOMPARE(pdfTitle(pdf), name);
        // The name went with that document only: the next one carries the program's name.
        const QString next = dir.filePath(QStringLiteral("next.pdf"));
        printer->setOutputPdf(next);
        PrinterSurface surface(*printer);
        surface.Line(0, 0, 100, 100);
        surface.EndDoc();
        QCOMPARE(pdfTitle(next), QStringLiteral("簡易揚水試験"));
    }

    void printsOnTheCupsTestQueue_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::newRow("a Japanese name") << QStringLiteral("透水試験");
        QTest::newRow("a Latin name, which cups-pdf keeps in its file name")
            << QStringLiteral("hytrace-sheet");
    }
    void printsOnTheCupsTestQueue()
    {
        QFETCH(QString, stem);
        REQUIRE_CUPS_TEST_QUEUE();
        PrinterLayer queue;
        QVERIFY(queue.selectPrinter(TestQueue));
        // Other tests print on the same queue at the same time: the job is known by its own title,
        // the name of the test's file as the preview's print button gives it.
        const QString title = QStringLiteral("%1-%2-%3.HYT")
                                  .arg(stem)
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch());
        session.document.DocumentPath = dir.filePath(title);
        session.settings.A4Locked = 1;
        FakeMainWindow main(5, 25);
        QPointer<FrmView> view =
            OpenDataSheetPreview(main.preview, session, main.form, queue, dialogs, &main);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QTRY_VERIFY(view.isNull());
        auto ours = [&] {
            QList<CupsJob> found;
            for (const CupsJob &j : JobsOf(TestQueue))
                if (j.title == title) found << j;
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(ours().size(), 1, 20000);
        const CupsJob job = ours().constFirst();
        QString file;
        QTRY_VERIFY_WITH_TIMEOUT(!(file = CupsPdfFileOfJob(job.id)).isEmpty(), 30000);
        const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
        QTRY_COMPARE_WITH_TIMEOUT(pdfPages(file), 1, 10000);
        // cups-pdf writes other than Latin letters and digits as escapes.
        if (stem.at(0).unicode() < 0x80)
            QVERIFY2(QFileInfo(file).fileName().startsWith(title), qPrintable(file));
    }

private:
    // The message boxes shown, in their order.
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    QList<Shown> messages() const
    {
        QList<Shown> shown;
        for (const ScriptedDialogs::Asked &a : dialogs.asked)
            if (a.kind == ScriptedDialogs::Asked::Message) shown.append({a.icon, a.caption, a.text});
        return shown;
    }

    ScriptedDialogs dialogs;
    Session session;
    QTemporaryDir dir;
    QString pdf;
    int pdfCount = 0;
    std::unique_ptr<PrinterLayer> printer;
};

LAPTOP_SCREEN_TEST_MAIN(TestFrmView)
#include "tst_frmview.moc"
