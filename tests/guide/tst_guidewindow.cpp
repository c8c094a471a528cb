/*
 * Drives the guide window TForm4 through its three steps and checks what it shows: the visible
 * instruction memo, the animation in the picture area, the step button's caption and the step
 * number. init gives each test a fresh temporary folder as the current directory, holding
 * conn.gmm, power.gmm and open.gmm, each drawn in its own colour so that sampling the screen tells
 * which file is shown. init also installs an error handler that collects AppError texts in
 * m_errors, and cleanup puts the old handler and directory back. The window reads and writes its
 * start setting through a FakeSettingsStore and the m_startFlag string, both reset to "1" before
 * every test.
 */
#include "giffixture.h"

#include "guide/Unit4.h"
#include "platform/apperror.h"
#include "platform/ui/errorsink.h"
#include "platform/ui/fakeplatform.h"
#include "platform/ui/windowfonts.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Converted once from the program's UTF-16 constants, so the tests name the same key and value the
// window uses.
const QString kKey = QString::fromUtf16(kProgramSettingsKey);
const QString kValue = QString::fromUtf16(kStartValueName);

// Each step's animation is drawn in its own colour, so the screen tells which file shows.
const QList<std::pair<QString, QRgb>> kPictures = {
    {u"conn"_s, qRgb(255, 0, 0)},
    {u"power"_s, qRgb(0, 160, 0)},
    {u"open"_s, qRgb(0, 0, 255)},
};

QByteArray animationIn(QRgb colour)
{
    // Entries 0 and 1 share the colour, so the two frames look alike and the sampled colour does
    // not depend on which frame is up; the loop runs without end.
    const QList<QRgb> palette = {colour, colour, qRgb(0, 0, 0), qRgb(0, 0, 0)};
    return giffixture::solidFrames(palette, {5, 5}, 0);
}

QByteArray pngPicture()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Gives a .gmm file content that is not a GIF.
    picture.save(&buffer, "PNG");
    return png;
}

bool writeAnimations(const QDir &folder)
{
    for (const auto &[name, colour] : kPictures) {
        // Stops at the first file that cannot be written.
        if (!testfiles::put(folder.filePath(name + u".gmm"_s), animationIn(colour)))
            return false;
    }
    return true;
}

template<typename T>
T *child(TForm4 &window, const QString &name)
{
    // Finds a descendant by object name, or null when there is none.
    return window.findChild<T *>(name);
}

// Which animation the picture area shows, read from the drawn window at two opposite
// corners of the area (so the picture must fill it), or "none" for the bare window.
QString shownPicture(TForm4 &window)
{
    const QImage drawn = window.grab().toImage();
    // Both points lie just inside Image1's rectangle (184, 59, 401 × 405): 2 px in from the top
    // left, and 3 px in from the right and bottom edges at 585 and 464.
    const QRgb topLeft = drawn.pixel(186, 61);
    if (drawn.pixel(582, 461) != topLeft)
        return u"unevenly drawn"_s;
    for (const auto &[name, colour] : kPictures) {
        if (colour == topLeft)
            return name;
    }
    // White is the window's bare background, so it reads as no picture at all.
    return topLeft == qRgb(255, 255, 255) ? u"none"_s : u"unknown colour"_s;
}

QString visibleMemo(TForm4 &window)
{
    QStringList shown;
    for (const QString &name : {u"Memo1"_s, u"Memo2"_s, u"Memo3"_s, u"Memo4"_s}) {
        // Every visible memo is listed in this order, so two shown at once would read
        // "Memo1,Memo2".
        if (!child<QPlainTextEdit>(window, name)->isHidden())
            shown.append(name);
    }
    return shown.join(u',');
}

QString caption(TForm4 &window)
{
    return child<QAbstractButton>(window, u"SpeedButton1"_s)->text();
}

void clickStep(TForm4 &window)
{
    QTest::mouseClick(child<QAbstractButton>(window, u"SpeedButton1"_s), Qt::LeftButton);
}

} // namespace

class TestGuideWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheStepsInTurn_data();
    void showsTheStepsInTurn();
    void closingHidesAtAnyStepAndShowingStartsAgain_data();
    void closingHidesAtAnyStepAndShowingStartsAgain();
    void failedPicturesLeaveTheStepsGoing_data();
    void failedPicturesLeaveTheStepsGoing();
    void picturesFollowTheCurrentDirectory();
    void picturesFromTheDataFolders_data();
    void picturesFromTheDataFolders();
    void shownBeforeItsParentComesUpAfterItAsItsTransient();
    void opensActiveWithTheKeysAtWork();
    void tickingSwitchesTheGuideOff_data();
    void tickingSwitchesTheGuideOff();
    void untickingNeverSwitchesItBackOn();
    void controlsSitWhereTheWindowPlacesThem_data();
    void controlsSitWhereTheWindowPlacesThem();
    void instructionTexts_data();
    void instructionTexts();
    void instructionLinesStayWhole_data() { instructionTexts_data(); }
    void instructionLinesStayWhole();
    void windowProperties();

private:
    // Made afresh in init for every test and released last in cleanup.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousDirectory;
    // The handler in place before init, put back in cleanup.
    errorsink::Handler m_previousHandler;
    QStringList m_errors;
    FakeSettingsStore m_settings;
    // The window changes this string in place: ticking the box sets it to "2".
    QString m_startFlag;
};

void TestGuideWindow::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeAnimations(QDir(m_folder->path())));
    m_previousDirectory = QDir::currentPath();
    // The window opens its pictures by bare name, so the folder is made current.
    QVERIFY(QDir::setCurrent(m_folder->path()));
    m_errors.clear();
    // Each error reaching the sink is rethrown to read its AppError text; the tests compare the
    // collected texts in order.
    m_previousHandler = errorsink::install([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const AppError &appError) {
            m_errors.append(appError.userText());
        }
    });
    m_settings = FakeSettingsStore();
    // The store starts with the value "1" under the program's key.
    m_settings.setValue(kKey, kValue, {u"1"_s});
    m_startFlag = u"1"_s;
}

void TestGuideWindow::cleanup()
{
    // The folder is removed only after the current directory has left it.
    errorsink::install(m_previousHandler);
    QDir::setCurrent(m_previousDirectory);
    m_folder.reset();
}

void TestGuideWindow::showsTheStepsInTurn_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("buttonCaption");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("open");
    // Memo3 never shows in the steps; the third step shows Memo4 and turns the caption to
    // "Закрыть".
    QTest::newRow("on show") << 0 << u"Memo1"_s << u"conn"_s << u"Далее"_s << 0 << true;
    QTest::newRow("first click") << 1 << u"Memo2"_s << u"power"_s << u"Далее"_s << 1 << true;
    QTest::newRow("second click") << 2 << u"Memo4"_s << u"open"_s << u"Закрыть"_s << 2 << true;
    // The third click closes the window and leaves the step at 2.
    QTest::newRow("third click closes") << 3 << u"Memo4"_s << u"open"_s << u"Закрыть"_s << 2 << false;
}

void TestGuideWindow::showsTheStepsInTurn()
{
    QFETCH(int, clicks);
    QFETCH(QString, memo);
    QFETCH(QString, picture);
    QFETCH(QString, buttonCaption);
    QFETCH(int, step);
    QFETCH(bool, open);

    TForm4 window(m_settings, m_startFlag);
    window.show();
    for (int click = 0; click < clicks; ++click)
        clickStep(window);

    QCOMPARE(visibleMemo(window), memo);
    QCOMPARE(shownPicture(window), picture);
    QCOMPARE(caption(window), buttonCaption);
    QCOMPARE(window.guideStep(), step);
    QCOMPARE(window.isVisible(), open);
    QCOMPARE(m_errors, QStringList());
    // Clicking through the steps never changes the start flag.
    QCOMPARE(m_startFlag, u"1"_s);
}

void TestGuideWindow::closingHidesAtAnyStepAndShowingStartsAgain_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("at step 1") << 0;
    QTest::newRow("at step 2") << 1;
    QTest::newRow("at step 3") << 2;
}

void TestGuideWindow::closingHidesAtAnyStepAndShowingStartsAgain()
{
    QFETCH(int, clicks);

    TForm4 window(m_settings, m_startFlag);
    window.show();
    for (int click = 0; click < clicks; ++click)
        clickStep(window);
    // close() hides the window but keeps its step; the next show() starts again at step 0.
    QVERIFY(window.close());
    QVERIFY(window.isHidden());
    QCOMPARE(window.guideStep(), clicks);

    window.show();
    QCOMPARE(window.guideStep(), 0);
    QCOMPARE(visibleMemo(window), u"Memo1"_s);
    QCOMPARE(caption(window), u"Далее"_s);
    QCOMPARE(shownPicture(window), u"conn"_s);
    QCOMPARE(m_errors, QStringList());
}

void TestGuideWindow::failedPicturesLeaveTheStepsGoing_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("notGif");
    QTest::addColumn<QStringList>("pictures");     // after the show and after each of two clicks
    QTest::addColumn<QList<int>>("errorCounts");   // at the same moments
    QTest::addColumn<QStringList>("errors");       // %1 stands for the current directory
    QTest::addColumn<QString>("lastCaption");

    // noFile keeps the placeholders %1 and %2; each row fills %2 with the file name and passes
    // "%1" back in its own place, so noFile.arg("%1", "conn.gmm") gives the text for
    // "%1/conn.gmm", with %1 left for the test to fill with the folder.
    const QString noFile = testfiles::cannotOpenText(u"%1/%2"_s);
    const QString notGif = u"Invalid GIF signature"_s;
    // A failed load keeps whatever picture was last shown, so a failure at the first step leaves
    // "none"; the error counts add up step by step.
    QTest::newRow("conn.gmm missing") << QStringList{u"conn.gmm"_s} << QStringList()
                                      << QStringList{u"none"_s, u"power"_s, u"open"_s} << QList<int>{1, 1, 1}
                                      << QStringList{noFile.arg(u"%1"_s, u"conn.gmm"_s)} << u"Закрыть"_s;
    QTest::newRow("power.gmm missing") << QStringList{u"power.gmm"_s} << QStringList()
                                       << QStringList{u"conn"_s, u"conn"_s, u"open"_s} << QList<int>{0, 1, 1}
                                       << QStringList{noFile.arg(u"%1"_s, u"power.gmm"_s)} << u"Закрыть"_s;
    // When open.gmm fails, the caption stays "Далее" at the last step.
    QTest::newRow("open.gmm missing") << QStringList{u"open.gmm"_s} << QStringList()
                                      << QStringList{u"conn"_s, u"power"_s, u"power"_s} << QList<int>{0, 0, 1}
                                      << QStringList{noFile.arg(u"%1"_s, u"open.gmm"_s)} << u"Далее"_s;
    QTest::newRow("all missing") << QStringList{u"conn.gmm"_s, u"power.gmm"_s, u"open.gmm"_s} << QStringList()
                                 << QStringList{u"none"_s, u"none"_s, u"none"_s} << QList<int>{1, 2, 3}
                                 << QStringList{noFile.arg(u"%1"_s, u"conn.gmm"_s), noFile.arg(u"%1"_s, u"power.gmm"_s),
                                                noFile.arg(u"%1"_s, u"open.gmm"_s)}
                                 << u"Далее"_s;
    QTest::newRow("conn.gmm holds a PNG") << QStringList() << QStringList{u"conn.gmm"_s}
                                          << QStringList{u"none"_s, u"power"_s, u"open"_s} << QList<int>{1, 1, 1}
                                          << QStringList{notGif} << u"Закрыть"_s;
    QTest::newRow("power.gmm holds a PNG") << QStringList() << QStringList{u"power.gmm"_s}
                                           << QStringList{u"conn"_s, u"conn"_s, u"open"_s} << QList<int>{0, 1, 1}
                                           << QStringList{notGif} << u"Закрыть"_s;
    QTest::newRow("open.gmm holds a PNG") << QStringList() << QStringList{u"open.gmm"_s}
                                          << QStringList{u"conn"_s, u"power"_s, u"power"_s} << QList<int>{0, 0, 1}
                                          << QStringList{notGif} << u"Далее"_s;
}

void TestGuideWindow::failedPicturesLeaveTheStepsGoing()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, notGif);
    QFETCH(QStringList, pictures);
    QFETCH(QList<int>, errorCounts);
    QFETCH(QStringList, errors);
    QFETCH(QString, lastCaption);

    QDir folder(m_folder->path());
    for (const QString &name : missing)
        QVERIFY(folder.remove(name));
    // A PNG under a .gmm name makes the load fail on the signature instead of on opening.
    for (const QString &name : notGif)
        QVERIFY(testfiles::put(folder.filePath(name), pngPicture()));

    TForm4 window(m_settings, m_startFlag);
    window.show();
    QVERIFY(window.isVisible());
    QCOMPARE(visibleMemo(window), u"Memo1"_s);
    QCOMPARE(caption(window), u"Далее"_s);
    const QStringList memos = {u"Memo1"_s, u"Memo2"_s, u"Memo4"_s};
    // Stage 0 is the state just after show; each later stage follows one click.
    for (int stage = 0; stage < 3; ++stage) {
        if (stage > 0)
            clickStep(window);
        QCOMPARE(window.guideStep(), stage);
        QCOMPARE(visibleMemo(window), memos.at(stage));
        QCOMPARE(shownPicture(window), pictures.at(stage));
        QCOMPARE(int(m_errors.size()), errorCounts.at(stage));
    }
    QCOMPARE(caption(window), lastCaption);
    QStringList expected;
    for (const QString &error : errors)
        expected.append(error.contains(u"%1"_s) ? error.arg(QDir::toNativeSeparators(m_folder->path())) : error);
    QCOMPARE(m_errors, expected);

    // The click at the last step closes the window, whatever the caption read.
    clickStep(window);
    QVERIFY(window.isHidden());
}

void TestGuideWindow::picturesFollowTheCurrentDirectory()
{
    // Another folder whose files draw each step in the colour of the next one.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // Only power.gmm is put there, drawn in open's colour.
    QVERIFY(testfiles::put(QDir(other.path()).filePath(u"power.gmm"_s), animationIn(kPictures.at(2).second)));

    TForm4 window(m_settings, m_startFlag);
    window.show();
    // The folder is switched after show, so conn.gmm was already loaded from the first folder.
    QVERIFY(QDir::setCurrent(other.path()));
    clickStep(window);
    // The second step's picture comes from the new current folder.
    QCOMPARE(shownPicture(window), u"open"_s);
    clickStep(window);
    // open.gmm is looked for in the new folder too, and its absence there is the one error.
    QCOMPARE(m_errors, QStringList{testfiles::cannotOpenText(other.filePath(u"open.gmm"_s))});
}

// The current folder first; what it lacks comes from the first data folder that has it.
void TestGuideWindow::picturesFromTheDataFolders_data()
{
    QTest::addColumn<QStringList>("inCurrent");
    QTest::addColumn<QStringList>("inFirst");   // each drawn in the colour of the next step
    QTest::addColumn<QStringList>("inSecond");  // each drawn in the colour of the step after next
    QTest::addColumn<QStringList>("pictures");  // after the show and after each of two clicks
    QTest::addColumn<QStringList>("errors");    // %1 stands for the current directory

    const QStringList all = {u"conn.gmm"_s, u"power.gmm"_s, u"open.gmm"_s};
    // The current folder's files keep their own colours, so this row reads conn, power, open.
    QTest::newRow("current folder wins") << all << all << all << QStringList{u"conn"_s, u"power"_s, u"open"_s}
                                         << QStringList();
    // conn.gmm from the first data folder draws in power's colour, so the sequence reads power,
    // open, conn.
    QTest::newRow("all from the first data folder")
        << QStringList() << all << all << QStringList{u"power"_s, u"open"_s, u"conn"_s} << QStringList();
    // power.gmm comes only from the second folder, drawn in the colour of step (1 + 2) % 3 = 0,
    // which is conn.
    QTest::newRow("one missing here, from the second")
        << QStringList{u"conn.gmm"_s, u"open.gmm"_s} << QStringList() << QStringList{u"power.gmm"_s}
        << QStringList{u"conn"_s, u"conn"_s, u"open"_s} << QStringList();
    // When no folder has open.gmm, the second picture stays, and the error names the current
    // folder, not a data folder.
    QTest::newRow("nowhere: the current folder is named")
        << QStringList{u"conn.gmm"_s, u"power.gmm"_s} << QStringList() << QStringList()
        << QStringList{u"conn"_s, u"power"_s, u"power"_s}
        << QStringList{testfiles::cannotOpenText(u"%1/open.gmm"_s)};
}

void TestGuideWindow::picturesFromTheDataFolders()
{
    QFETCH(QStringList, inCurrent);
    QFETCH(QStringList, inFirst);
    QFETCH(QStringList, inSecond);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, errors);

    QDir current(m_folder->path());
    for (const auto &[name, colour] : kPictures) {
        // Files the row does not list for the current folder are removed from it.
        if (!inCurrent.contains(name + u".gmm"_s))
            QVERIFY(current.remove(name + u".gmm"_s));
    }
    QTemporaryDir first;
    QTemporaryDir second;
    for (int step = 0; step < 3; ++step) {
        const QString name = kPictures.at(step).first + u".gmm"_s;
        if (inFirst.contains(name))
            QVERIFY(testfiles::put(QDir(first.path()).filePath(name), animationIn(kPictures.at((step + 1) % 3).second)));
        if (inSecond.contains(name))
            QVERIFY(testfiles::put(QDir(second.path()).filePath(name), animationIn(kPictures.at((step + 2) % 3).second)));
    }

    // DataFiles lists the data folders in the order they are searched.
    TForm4 window(m_settings, m_startFlag, DataFiles({first.path(), second.path()}));
    window.show();
    QCOMPARE(shownPicture(window), pictures.at(0));
    clickStep(window);
    QCOMPARE(shownPicture(window), pictures.at(1));
    clickStep(window);
    QCOMPARE(shownPicture(window), pictures.at(2));
    QStringList expected;
    for (const QString &error : errors)
        expected.append(error.arg(QDir::toNativeSeparators(m_folder->path())));
    QCOMPARE(m_errors, expected);
}

// A window manager takes a window for another's transient only when that other is mapped
// first; the splash asks for the guide before the main window is on screen.
void TestGuideWindow::shownBeforeItsParentComesUpAfterItAsItsTransient()
{
    QWidget mainWindow;
    TForm4 window(m_settings, m_startFlag, DataFiles(), &mainWindow);
    window.show();
    // With the parent not yet on screen, show() defers: the guide is not visible and has no native
    // window yet.
    QVERIFY(!window.isVisible());
    QVERIFY(!window.windowHandle());

    mainWindow.show();
    QVERIFY(!window.isVisible());
    // It appears only some time after the parent is shown, hence the waiting check.
    QTRY_VERIFY(window.isVisible());
    QVERIFY(mainWindow.windowHandle());
    QCOMPARE(window.windowHandle()->transientParent(), mainWindow.windowHandle());
    QCOMPARE(shownPicture(window), u"conn"_s);

    // Shown again later, with the main window on screen, it comes at once, still its transient.
    QVERIFY(window.close());
    // This time the parent is up, so show() takes effect at once.
    window.show();
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowHandle()->transientParent(), mainWindow.windowHandle());
    QCOMPARE(m_errors, QStringList());
}

// Space and Enter work without a click first: the box has the focus, Enter is the step button.
void TestGuideWindow::opensActiveWithTheKeysAtWork()
{
    QWidget mainWindow;
    mainWindow.show();
    // The main window is made active first, so the guide's own activation can be seen against it.
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    TForm4 window(m_settings, m_startFlag, DataFiles(), &mainWindow);
    window.show();
    // A tool window counts as active with its parent; the keys go to the one really active.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    auto *box = child<QCheckBox>(window, u"CheckBox1"_s);
    QCOMPARE(QApplication::focusWidget(), box);

    // Keys go to the focused widget, the check box, and Return and keypad Enter still move a step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.guideStep(), 1);
    QCOMPARE(shownPicture(window), u"power"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window.guideStep(), 2);
    // Space ticks the box, which switches the start flag to "2".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(box->isChecked());
    QCOMPARE(m_startFlag, u"2"_s);
    // Return at the last step closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(window.isHidden());
}

void TestGuideWindow::tickingSwitchesTheGuideOff_data()
{
    QTest::addColumn<bool>("keyPresent");
    QTest::addColumn<QString>("storedBefore"); // null: no value "Start"
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<QString>("storedAfter");  // null: no value "Start"
    QTest::addColumn<QStringList>("errors");

    // An existing value is overwritten with "2" whatever it held, a missing key or value is not
    // created, and a refused write keeps "1" and reports nothing; in every row the flag in memory
    // becomes "2".
    QTest::newRow("value 1") << true << u"1"_s << false << u"2"_s << QStringList();
    QTest::newRow("value of other text") << true << u"0"_s << false << u"2"_s << QStringList();
    QTest::newRow("value missing") << true << QString() << false << QString() << QStringList();
    QTest::newRow("key missing") << false << QString() << false << QString() << QStringList();
    QTest::newRow("store refuses the write: unreported") << true << u"1"_s << true << u"1"_s << QStringList();
}

void TestGuideWindow::tickingSwitchesTheGuideOff()
{
    QFETCH(bool, keyPresent);
    QFETCH(QString, storedBefore);
    QFETCH(bool, failWrite);
    QFETCH(QString, storedAfter);
    QFETCH(QStringList, errors);

    m_settings = FakeSettingsStore();
    if (keyPresent)
        m_settings.addKey(kKey);
    if (!storedBefore.isNull())
        m_settings.setValue(kKey, kValue, {storedBefore});
    m_settings.failWrite = failWrite;

    TForm4 window(m_settings, m_startFlag);
    window.show();
    auto *box = child<QCheckBox>(window, u"CheckBox1"_s);
    // A single mouse click ticks the box.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());

    QCOMPARE(m_startFlag, u"2"_s);
    QCOMPARE(m_settings.hasKey(kKey), keyPresent);
    const std::optional<FakeSettingsStore::Value> stored = m_settings.value(kKey, kValue);
    // A missing value compares as a null string, matching a null storedAfter.
    QCOMPARE(stored ? stored->text : QString(), storedAfter);
    QCOMPARE(m_errors, errors);
}

void TestGuideWindow::untickingNeverSwitchesItBackOn()
{
    TForm4 window(m_settings, m_startFlag);
    window.show();
    auto *box = child<QCheckBox>(window, u"CheckBox1"_s);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(m_startFlag, u"2"_s);
    QCOMPARE(m_settings.value(kKey, kValue)->text, u"2"_s);
    // Only the tick writes: unticking leaves the stored "2" and makes no second write.
    QCOMPARE(m_settings.writeCount, 1);

    // The tick survives closing, and the flag stays off.
    QVERIFY(window.close());
    // Clicked while the window is hidden, the box stays ticked through the next show, which does
    // not reset it.
    QTest::mouseClick(box, Qt::LeftButton);
    window.show();
    QVERIFY(box->isChecked());
    QCOMPARE(m_startFlag, u"2"_s);
}

void TestGuideWindow::controlsSitWhereTheWindowPlacesThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Image1's rectangle is the one shownPicture samples.
    QTest::newRow("Image1") << u"Image1"_s << QRect(184, 59, 401, 405);
    QTest::newRow("Image2") << u"Image2"_s << QRect(24, 0, 265, 57);
    QTest::newRow("SpeedButton1") << u"SpeedButton1"_s << QRect(648, 417, 95, 32);
    QTest::newRow("CheckBox1") << u"CheckBox1"_s << QRect(606, 461, 137, 17);
    QTest::newRow("Memo1") << u"Memo1"_s << QRect(72, 80, 185, 89);
    QTest::newRow("Memo2") << u"Memo2"_s << QRect(72, 88, 185, 121);
    QTest::newRow("Memo3") << u"Memo3"_s << QRect(8, 80, 185, 305);
    QTest::newRow("Memo4") << u"Memo4"_s << QRect(8, 80, 170, 305);
}

void TestGuideWindow::controlsSitWhereTheWindowPlacesThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    TForm4 window(m_settings, m_startFlag);
    window.show();
    QWidget *control = child<QWidget>(window, name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestGuideWindow::instructionTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Memo1") << u"Memo1"_s << QStringList{u"Подключите USB "_s, u"кабель к прибору"_s};
    QTest::newRow("Memo2") << u"Memo2"_s
                           << QStringList{u"Нажмите кнопку"_s, u"\"РЕЖИМ\" для "_s, u"включения "_s, u"прибора."_s};
    QTest::newRow("Memo3") << u"Memo3"_s
                           << QStringList{u"В окне \"Как вы "_s, u"хотитете "_s, u"использовать "_s,
                                          u"данный диск?\""_s, u"виберите "_s, u"вариант \"С "_s,
                                          u"проигрывателем "_s, u"CD/DVD\""_s, u"и нажмите "_s, u"\"Далее\"."_s};
    QTest::newRow("Memo4") << u"Memo4"_s
                           << QStringList{u"Запустите "_s, u"программу "_s, u"\"ЛИРАС-Д7\""_s, u"В Меню \"Файл\" "_s,
                                          u"выберите "_s, u"пункт"_s, u"\"Открыть "_s, u"архив в "_s, u"приборе\""_s};
}

void TestGuideWindow::instructionTexts()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);

    // The window is never shown here: texts and fonts are already set at construction.
    TForm4 window(m_settings, m_startFlag);
    auto *memo = child<QPlainTextEdit>(window, name);
    // Lines are compared exactly as stored, trailing spaces included.
    QCOMPARE(memo->toPlainText().split(u'\n'), lines);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QCOMPARE(memo->font().family(), u"Segoe UI"_s);
    QVERIFY(memo->font().italic());
    QCOMPARE(memo->font().pixelSize(), 21);
}

// In the faces the program resolves its fonts to, each stored line fits its box: none wraps.
void TestGuideWindow::instructionLinesStayWhole()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);

    // Fonts are provided before the check, so any faces they bring count.
    provideWindowFonts();
    // Windows has Segoe UI of its own; the fonts Windows tests run with elsewhere have neither
    // it nor a face standing in for it.
    if (!QFontDatabase::hasFamily(u"Segoe UI"_s) && QFont::substitutes(u"Segoe UI"_s).isEmpty())
        QSKIP("This system has no Segoe UI, nor a face of its widths standing in for it.");
    TForm4 window(m_settings, m_startFlag);
    auto *memo = child<QPlainTextEdit>(window, name);
    // At step 0 only Memo1 is visible, so each memo is shown itself before its lines are measured.
    memo->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo->document()->documentLayout());
    QVERIFY(layout);
    QCOMPARE(memo->document()->blockCount(), lines.size());
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        // Blocks are laid out on demand, so each one is forced before its line count is read.
        layout->ensureBlockLayout(block);
        // The message names the text, its line count and the face the font resolved to.
        QVERIFY2(block.layout()->lineCount() == 1,
                 qPrintable(u"\"%1\" takes %2 lines in %3"_s.arg(block.text()).arg(block.layout()->lineCount())
                                .arg(QFontInfo(memo->font()).family())));
    }
}

void TestGuideWindow::windowProperties()
{
    TForm4 window(m_settings, m_startFlag);
    window.show();
    QCOMPARE(window.size(), QSize(752, 486));
    // Equal minimum and maximum sizes fix the window at 752 × 486.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(window.windowTitle().trimmed().isEmpty());
    QCOMPARE(window.font().pixelSize(), 11);
    const QImage drawn = window.grab().toImage();
    // White at (700, 10), above the step button, is the window's background.
    QCOMPARE(drawn.pixel(700, 10), qRgb(255, 255, 255));
    // Inside the chevron's point (3 px margin + 25 px into the glyph) it is black; around it
    // the glyph's transparent background lets the white window through.
    QCOMPARE(drawn.pixel(648 + 28, 417 + 16), qRgb(0, 0, 0));
    QCOMPARE(drawn.pixel(648 + 5, 417 + 5), qRgb(255, 255, 255));
    // The window is centred on its screen, give or take its frame.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->geometry().center();
    // The allowed slack is 8 px, counted in x plus y.
    QVERIFY2(offCentre.manhattanLength() <= 8, qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));

    // The logo is drawn unscaled from the top left of its area.
    auto *logo = child<QLabel>(window, u"Image2"_s);
    // The 262 × 56 logo fits inside Image2's 265 × 57 without scaling.
    QCOMPARE(logo->pixmap().size(), QSize(262, 56));
    QVERIFY(!logo->hasScaledContents());
    QCOMPARE(logo->alignment(), Qt::AlignLeft | Qt::AlignTop);

    auto *box = child<QCheckBox>(window, u"CheckBox1"_s);
    QCOMPARE(box->text(), u"Больше не показывать"_s);
    QVERIFY(!box->isChecked());
    // Right to left puts the box after its text.
    QCOMPARE(box->layoutDirection(), Qt::RightToLeft);

    // The check box comes first when the user tabs through the window.
    QWidget *first = window.nextInFocusChain();
    // The search starts after the window and skips widgets that take no focus.
    while (first != &window && first->focusPolicy() == Qt::NoFocus)
        first = first->nextInFocusChain();
    QCOMPARE(first, box);
}

QTEST_MAIN(TestGuideWindow)
#include "tst_guidewindow.moc"
