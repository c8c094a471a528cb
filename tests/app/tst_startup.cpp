// The main window as it is created: the start flag, the default error box, the data commands, the status bar's progress, the help command, the restored size and the icon.
#include "app/Unit2.h"
#include "app/lirasapplication.h"
#include "app/startflag.h"
#include "platform/ui/fakeplatform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Both constants are UTF-16 arrays from the included headers. They are converted once here and
// used as the settings store's key path and value name.
const QString keyPath = QString::fromUtf16(kProgramSettingsKey);
const QString startName = QString::fromUtf16(kStartValueName);
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void startFlag_data();
    void startFlag();
    void errorBoxText_data();
    void errorBoxText();
    void dataCommandsAfterCreate();
    void progressBarFollowsStatusBar();
    void help_data();
    void help();
    void restoredWindowHasDesignSizeCentred();
    void builtInWindowIcon();
};

void TestStartup::startFlag_data()
{
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<QString>("stored"); // empty name: no value; "#dword": a non-string value
    QTest::addColumn<bool>("failCreate");
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<QString>("expectedFlag");
    QTest::addColumn<QString>("expectedStored");
    QTest::addColumn<bool>("guideOpens");

    QTest::newRow("first start, no key") << false << u"<none>"_s << false << false << u"1"_s << u"1"_s << true;
    QTest::newRow("key without value") << true << u"<none>"_s << false << false << u"1"_s << u"1"_s << true;
    QTest::newRow("1") << true << u"1"_s << false << false << u"1"_s << u"1"_s << true;
    QTest::newRow("2 keeps the guide closed") << true << u"2"_s << false << false << u"2"_s << u"2"_s << false;
    QTest::newRow("0 is left as it is") << true << u"0"_s << false << false << u"0"_s << u"0"_s << true;
    QTest::newRow("empty is left as it is") << true << QString(u""_s) << false << false << QString() << QString() << true;
    QTest::newRow("2 with a blank is not 2") << true << u"2 "_s << false << false << u"2 "_s << u"2 "_s << true;
    QTest::newRow("non-string value untouched") << true << u"#dword"_s << false << false << u"1"_s << u"#dword"_s << true;
    // Storing "1" fails, but the flag returned is still "1" and the store stays without a value.
    QTest::newRow("write of 1 refused: unreported")
        << false << u"<none>"_s << false << true << u"1"_s << u"<none>"_s << true;
    QTest::newRow("store unavailable") << false << u"<none>"_s << true << false << u"1"_s << u"<none>"_s << true;
}

void TestStartup::startFlag()
{
    QFETCH(bool, keyExists);
    QFETCH(QString, stored);
    QFETCH(bool, failCreate);
    QFETCH(bool, failWrite);
    QFETCH(QString, expectedFlag);
    QFETCH(QString, expectedStored);
    QFETCH(bool, guideOpens);

    FakeSettingsStore store;
    if (keyExists)
        store.addKey(keyPath);
    // "#dword" is stored with false as its second field and real strings with true, so the read
    // must tell the two kinds apart.
    if (stored == u"#dword"_s)
        store.setValue(keyPath, startName, {u"#dword"_s, false});
    else if (stored != u"<none>"_s)
        store.setValue(keyPath, startName, {stored, true});
    store.failCreate = failCreate;
    store.failWrite = failWrite;

    const QString flag = readStartFlag(store);
    QCOMPARE(flag, expectedFlag);
    QCOMPARE(guideOpensAtStart(flag), guideOpens);

    const auto value = store.value(keyPath, startName);
    if (expectedStored == u"<none>"_s) {
        QVERIFY(!value);
    } else {
        QVERIFY(value);
        QCOMPARE(value->text, expectedStored);
    }
    // When the key cannot be created, no write may be attempted at all.
    QVERIFY(!failCreate || store.writeCount == 0);
}

// A full stop is appended when the text ends in a letter or a digit. Nothing is appended after
// ".", ")" or "!", and empty text stays empty.
void TestStartup::errorBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << u"Invalid GIF signature"_s << u"Invalid GIF signature."_s;
    QTest::newRow("full stop kept single") << u"Cell (40, 0) out of bounds."_s << u"Cell (40, 0) out of bounds."_s;
    QTest::newRow("quote is above the full stop") << u"'x' is not a valid floating point value"_s
                                                 << u"'x' is not a valid floating point value."_s;
    QTest::newRow("closing bracket is below it") << u"Ошибка (1)"_s << u"Ошибка (1)"_s;
    QTest::newRow("exclamation mark is below it") << u"Ошибка!"_s << u"Ошибка!"_s;
    QTest::newRow("digit is above it") << u"Код 5"_s << u"Код 5."_s;
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestStartup::errorBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(LirasApplication::errorBoxText(text), shown);
}

void TestStartup::dataCommandsAfterCreate()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    // Right after construction the fake platform's store yields "1". Both tabs are hidden, no page
    // is active, and the data commands stay disabled until EnableDataCommands.
    QCOMPARE(form.StartFlag, u"1"_s);
    QVERIFY(!form.chartSelection.ChartSource);
    QVERIFY(!form.PageControl1->isTabVisible(0));
    QVERIFY(!form.PageControl1->isTabVisible(1));
    QCOMPARE(form.activePageIndex(), -1);
    QVERIFY(!form.N3->isEnabled());
    QVERIFY(!form.N5->menuAction()->isEnabled());
    QVERIFY(!form.N6->menuAction()->isEnabled());
    QVERIFY(!form.SaveAs1->isEnabled());
    QVERIFY(!form.FileClose->isEnabled());
    QVERIFY(form.N8->isEnabled());
    QVERIFY(form.FileOpen1->isEnabled());
    QVERIFY(form.FileExit1->isEnabled());
    QVERIFY(form.N7->menuAction()->isEnabled());
    QCOMPARE(form.FileOpen1->shortcut(), QKeySequence(u"Ctrl+O"_s));

    // EnableDataCommands enables the commands that were disabled and also FileSaveAs1.
    form.EnableDataCommands();
    QVERIFY(form.N3->isEnabled());
    QVERIFY(form.N5->menuAction()->isEnabled());
    QVERIFY(form.N6->menuAction()->isEnabled());
    QVERIFY(form.SaveAs1->isEnabled());
    QVERIFY(form.FileClose->isEnabled());
    QVERIFY(form.FileSaveAs1->isEnabled());
}

// The progress bar must keep its place in the status bar at every width. At 1040 px its width is
// 1040 − 305 − 15 = 720. At 700 px it is 380, and at 1300 px it is 980.
void TestStartup::progressBarFollowsStatusBar()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    form.resize(1040, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int width : {1040, 700, 1300}) {
        form.resize(width, 600);
        // QTRY waits until the layout has followed the resize before the bar is measured.
        QTRY_COMPARE(form.StatusBar1->width(), width);
        const QRect bar = form.ProgressBar1->geometry();
        QCOMPARE(form.ProgressBar1->parentWidget(), form.StatusBar1);
        QCOMPARE(bar.left(), 305);
        QCOMPARE(bar.top(), 2);
        QCOMPARE(bar.height(), form.StatusBar1->height() - 2);
        QCOMPARE(form.StatusBar1->width() - (bar.left() + bar.width()), 15);
    }
    // With a status bar 19 px high, the bar is 17 px high at top 2.
    QCOMPARE(form.StatusBar1->height(), 19);
}

// The columns are: files created in a temporary data folder, names the fake shell fails to open,
// the names it is asked to open in order, and the messages shown. The compiled help is tried first
// and then the HTML pages. The data-folder copies are used when they exist there.
void TestStartup::help_data()
{
    // Names starting with "data/" are in the program's data folder, the others relative.
    QTest::addColumn<QStringList>("inDataFolder");
    QTest::addColumn<QStringList>("unopenable");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");

    const QString compiled = u"лирас.chm"_s;
    const QString pages = u"help/index.html"_s;
    const QString dataCompiled = u"data/"_s + compiled;
    const QString dataPages = u"data/"_s + pages;
    QTest::newRow("compiled help opens") << QStringList{} << QStringList{} << QStringList{compiled} << QStringList{};
    QTest::newRow("no viewer for it: the pages in the browser")
        << QStringList{} << QStringList{compiled} << QStringList{compiled, pages} << QStringList{};
    QTest::newRow("neither opens, no help anywhere")
        << QStringList{} << QStringList{compiled, pages} << QStringList{compiled, pages}
        << QStringList{u"Не удалось открыть справку."_s};
    QTest::newRow("not here: from the data folder")
        << QStringList{compiled, pages} << QStringList{} << QStringList{dataCompiled} << QStringList{};
    QTest::newRow("help present, no viewer: what to install")
        << QStringList{compiled, pages} << QStringList{dataCompiled, dataPages} << QStringList{dataCompiled, dataPages}
        << QStringList{u"Не удалось открыть справку. Установите веб-браузер или программу просмотра справки "
                       u"в формате CHM."_s};
}

void TestStartup::help()
{
    QFETCH(QStringList, inDataFolder);
    QFETCH(QStringList, unopenable);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);

    QTemporaryDir dataFolder;
    // Turns "data/x" into an absolute path in the temporary folder by dropping the five-character
    // prefix. Other names stay relative.
    const auto placed = [&dataFolder](QStringList names) {
        for (QString &name : names) {
            if (name.startsWith(u"data/"_s))
                name = dataFolder.filePath(name.mid(5));
        }
        return names;
    };
    for (const QString &name : inDataFolder) {
        // For "help/index.html" this creates the "help" subfolder. For the compiled file the path
        // is ".", so nothing new is made.
        QVERIFY(QDir(dataFolder.path()).mkpath(QFileInfo(name).path()));
        QFile file(dataFolder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FakePlatform fake;
    fake.dataFiles = DataFiles({dataFolder.path()});
    fake.shell.unopenable = placed(unopenable);
    TForm1 form(fake.platform());
    // The checks that follow expect the open attempts and any message to be complete once
    // trigger() returns.
    form.Contents1->trigger();
    // Relative names where the working folder has the help (or nothing has it): the shell
    // looks them up there.
    QCOMPARE(fake.shell.opened, placed(opened));
    QCOMPARE(fake.dialogs.messages(), messages);
    // Equal counts mean no dialog appears beyond the expected messages.
    QCOMPARE(fake.dialogs.shown.size(), messages.size());
}

void TestStartup::restoredWindowHasDesignSizeCentred()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    // It starts maximised, so the frame covers the screen's available area, not the whole screen.
    form.showMaximisedAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(form.frameGeometry(), available);

    form.showNormal();
    // Restoring gives the design size 821×475, centred within 1 px vertically.
    QTRY_COMPARE(form.geometry().size(), QSize(821, 475));
    const QPoint offCentre = form.geometry().center() - available.center();
    QVERIFY2(std::abs(offCentre.y()) <= 1, qPrintable(QString::number(offCentre.y())));
    // The test screen (800 px) is narrower than the window: the platform shifts it a little.
    QVERIFY2(std::abs(offCentre.x()) <= 5, qPrintable(QString::number(offCentre.x())));

    // Maximised again, the window covers the screen once more.
    form.showMaximized();
    QTRY_COMPARE(form.frameGeometry(), available);
}

// Where the desktop's theme has no icon of the program's, every window still gets its picture,
// in each size the package installs.
void TestStartup::builtInWindowIcon()
{
    // The icon has exactly the three sizes 48, 128 and 256, in that order. Asking for 48 returns a
    // 48×48 pixmap without scaling.
    const QIcon icon = LirasApplication::programIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{48, 48}, {128, 128}, {256, 256}}));
    QCOMPARE(icon.pixmap(48).size(), QSize(48, 48));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
