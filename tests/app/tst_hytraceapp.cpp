// The program's start-up and shut-down around the main window.
#include "appsetup.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "hytest.h"
#include "hytraceapp.h"
#include "settingsfile.h"
#include "textfile.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class TestHytraceApp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    ScriptedDialogs *dialogs = nullptr;

    std::unique_ptr<HytraceApp> start()
    {
        auto app = std::make_unique<HytraceApp>(dir.path());
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        app->setDialogs(std::move(scripted));
        app->startUp();
        return app;
    }
    QString settingsPath() const { return dir.filePath(SettingsFileName); }
    void writeSettings(const QString &text) { QVERIFY(WriteCp932File(settingsPath(), text)); }
    QString settingsText() const
    {
        QString text;
        ReadCp932File(settingsPath(), &text);
        return text;
    }

private slots:
    void init() { QFile::remove(settingsPath()); }

    void firstStartWithoutSettingsFile()
    {
        auto app = start();
        Session &s = app->session();
        QCOMPARE(s.AppFolder, dir.path() + QLatin1Char('/'));
        QCOMPARE(s.OwnerLine, DefaultOwnerLine);
        QCOMPARE(s.settings.LineWidth[2], int16_t(2));
        QCOMPARE(s.test.FitPoints, 4.0f);
        QCOMPARE(s.test.Notes, QStringLiteral("特記事項"));
        QCOMPARE(s.printer.Copies, int16_t(1));
        Hytest &w = app->mainWindow();
        QCOMPARE(w.windowTitle(), QStringLiteral("簡易揚水試験 - 新規データ"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("LblOwner"))->text(), DefaultOwnerLine);
        QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("ChkdSadjust"))->isChecked());
        QCOMPARE(s.document.Modified, int16_t(0));
        // Quitting an unmodified test asks nothing and writes the settings file.
        QVERIFY(w.close());
        QVERIFY(dialogs->asked.empty());
        QVERIFY(settingsText().startsWith(QStringLiteral("KeisanSiki=0\r\nA4Locked=0\r\n")));
    }

    void settingsFileDecidesMethodAndPens()
    {
        writeSettings(QStringLiteral("KeisanSiki=1\r\nLineWidth2=0\r\nSmax-dSAdjust=0\r\n"));
        auto app = start();
        Session &s = app->session();
        QCOMPARE(s.test.Method, int16_t(1));
        QCOMPARE(s.test.DefaultMethod, int16_t(1));
        QCOMPARE(s.settings.LineWidth[2], int16_t(2));
        Hytest &w = app->mainWindow();
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("OptSiki(1)"))->isChecked());
        QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("ChkdSadjust"))->isChecked());
        QCOMPARE(s.document.Modified, int16_t(0));
        // The method shown at the close is stored.
        w.findChild<QRadioButton *>(QStringLiteral("OptSiki(0)"))->click();
        dialogs->press(QMessageBox::No);
        QVERIFY(w.close());
        QVERIFY(settingsText().startsWith(QStringLiteral("KeisanSiki=0\r\n")));
    }

    void cancelledQuitWritesNothing()
    {
        auto app = start();
        Hytest &w = app->mainWindow();
        w.findChild<QLineEdit *>(QStringLiteral("bvno"))->setText(QStringLiteral("B-1"));
        dialogs->press(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void japaneseFacesAndTexts()
    {
        InstallFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"), 9)).family(), QStringLiteral("IPAGothic"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ 明朝"), 9)).family(), QStringLiteral("IPAMincho"));
        QVERIFY(InstallQtTranslation(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
        QCOMPARE(QLocale().language(), QLocale::Japanese);
    }
};

QTEST_MAIN(TestHytraceApp)
#include "tst_hytraceapp.moc"
