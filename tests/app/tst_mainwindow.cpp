// The main window as a user drives it: its menu commands over the real tables, with the
// scripted platform answering every box and dialog.
#include "app/Unit2.h"
#include "platform/ui/fakeplatform.h"
#include "preview/reportcontroller.h"
#include "preview/reportpreview.h"
#include "tables/measurementgrid.h"
#include "tests/app/instrumentlook.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Builds the path of a shipped example archive from the LIRAS_SOURCE_DIR environment variable.
// When the variable is unset, qEnvironmentVariable returns an empty string, so the path starts at
// "/examples".
QString exampleArchive(const QString &name)
{
    return qEnvironmentVariable("LIRAS_SOURCE_DIR") + u"/examples/instrument/ARCHIVE/"_s + name;
}

// Stands in for the chart window: records that it was asked to open and closes at once.
class RecordingChart : public QDialog
{
public:
    // Counts showEvent calls, so a test can tell how often the form asked the chart to appear even
    // though the dialog never stays open.
    int shows = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        QDialog::showEvent(event);
        // The reject is queued with a zero delay rather than called inside showEvent. The show
        // then completes first and the dialog closes on the next turn of the event loop, so
        // whoever opened it, even through exec, gets control back without any input.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// True only when all five data commands are enabled: N3, the N5 and N6 menus, SaveAs1 and
// FileClose. The two menus are checked through menuAction(), the entry that stands for them in
// their parent menu.
bool dataCommandsEnabled(const TForm1 &form)
{
    return form.N3->isEnabled() && form.N5->menuAction()->isEnabled() && form.N6->menuAction()->isEnabled()
        && form.SaveAs1->isEnabled() && form.FileClose->isEnabled();
}

// Covers the same five items as dataCommandsEnabled, but is false only when every one is disabled.
// Tests that expect a window with nothing loaded check its negation.
bool anyDataCommandEnabled(const TForm1 &form)
{
    return form.N3->isEnabled() || form.N5->menuAction()->isEnabled() || form.N6->menuAction()->isEnabled()
        || form.SaveAs1->isEnabled() || form.FileClose->isEnabled();
}

// Queues each path as the answer to the fake's next file dialog, in order. The first dialog the
// form opens gets the first path, so callers list the paths in the order the commands will ask for
// them.
void answerFiles(FakePlatform &fake, const QStringList &paths)
{
    for (const QString &path : paths)
        fake.dialogs.fileAnswers.enqueue(path);
}

// Empty when the table's columns fill its width exactly: some are in fill mode, the shown
// ones add up to the client width, and there is nothing to scroll sideways.
QString widthFault(const MeasurementGrid &grid)
{
    // Counts the shown columns in fill mode. Hidden columns are skipped both here and in the pixel
    // sum.
    int fillColumns = 0;
    int shownPx = 0;
    for (int column = 0; column < grid.tableModel().columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        // Sums the section sizes of the shown columns in pixels and compares the total with the
        // viewport width. For example, sections of 200, 300 and 500 pass in a 1000-px viewport,
        // while a total of 1001 yields "columns 1001 px in a client 1000 px wide".
        shownPx += grid.horizontalHeader()->sectionSize(column);
        fillColumns += grid.isFillMode(column) ? 1 : 0;
    }
    const QScrollBar *bar = grid.horizontalScrollBar();
    // The checks run in a fixed order: a missing fill column, then a width mismatch, then
    // scrolling. The returned text therefore names the first rule that is broken.
    if (fillColumns == 0)
        return u"no fill-mode column"_s;
    if (shownPx != grid.viewport()->width())
        return u"columns %1 px in a client %2 px wide"_s.arg(shownPx).arg(grid.viewport()->width());
    // Even when the widths add up exactly, a leftover scroll range or a visible bar would still
    // let the table move sideways, so both are tested.
    if (bar->maximum() != 0 || bar->isVisible())
        return u"horizontal scroll range %1"_s.arg(bar->maximum());
    return QString();
}

// Opens the example archive through "&Открыть файл..." and shows the window; true once the
// window is on screen.
bool openAndShow(FakePlatform &fake, TForm1 &form, const QString &archive)
{
    // The archive is queued before the trigger so that the open command's file dialog receives it.
    // The window is shown only after loading, and the result reports whether it was exposed within
    // QTest's timeout.
    answerFiles(fake, {exampleArchive(archive)});
    form.FileOpen1->trigger();
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// QVERIFY inside a void helper only returns from this helper on failure. QTest records the
// failure, and the calling test keeps running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN; a slot with a _data twin runs once per row
// that twin adds. Every case builds its own FakePlatform and TForm1, so no state carries over
// between cases.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void openBothKindsThenClose();
    void filesFromTheCommandLineOpenAsChosen();
    void filesGivenAtStartAlignAsThroughTheDialog();
    void rejectedFileLeavesCommandsAsTheyWere();
    void instrumentDiscovery();
    void deleteKeyOnlyOnBasicTable();
    void doubleClickOpensChartOnlyWithReadings();
    void alignUsesWindowWidth();
    void reportOfEmptyTablesSaysNoData();
    void saveAsWritesTheLoadedLines();
    void exportDialogsBelongToTheirWindow_data();
    void exportDialogsBelongToTheirWindow();
    void accessKeysReachEveryMenu_data();
    void accessKeysReachEveryMenu();
    void menuEntriesRunTheirCommands_data();
    void menuEntriesRunTheirCommands();
    void progressBarRestsAfterEveryLoad_data();
    void progressBarRestsAfterEveryLoad();
    void columnsFillTheWidthWithoutScrolling_data();
    void columnsFillTheWidthWithoutScrolling();
};

// The names a file manager hands over open one after the other with the messages of
// "&Открыть файл...": each kind on its tab, the last one selected, a missing name reported.
void TestMainWindow::filesFromTheCommandLineOpenAsChosen()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    // An individual archive, a missing name and a basic archive, in that order. The missing name
    // must not stop the third file from loading, and the basic page, loaded last, ends up selected
    // at index 0.
    form.openArchives({exampleArchive(u"archive_individual.csv"_s), exampleArchive(u"missing.csv"_s),
                       exampleArchive(u"archive_basic.csv"_s)});
    // Exactly one message is expected: the one about the missing file.
    QCOMPARE(fake.dialogs.messages(), QStringList{u"Файл не существует"_s});
    QVERIFY(form.PageControl1->isTabVisible(0));
    QVERIFY(form.PageControl1->isTabVisible(1));
    QCOMPARE(form.activePageIndex(), 0);
    QVERIFY(form.NextGrid62->tableModel().rowCount() > 40);
    QVERIFY(form.NextGrid61->tableModel().rowCount() > 40);
    QVERIFY(dataCommandsEnabled(form));
    QCOMPARE(fake.dialogs.shown.size(), 1); // no file dialog asked for a name
}

// What a file manager's "Open with" runs: the file opens once the maximised window has its
// size, and its columns come out exactly as when the file is chosen in the dialog.
void TestMainWindow::filesGivenAtStartAlignAsThroughTheDialog()
{
    // Collects every column's section size, hidden ones included, so the two windows can be
    // compared column by column.
    const auto widths = [](const MeasurementGrid &grid) {
        QList<int> result;
        for (int column = 0; column < grid.tableModel().columnCount(); ++column)
            result.append(grid.horizontalHeader()->sectionSize(column));
        return result;
    };
    FakePlatform startFakes;
    TForm1 atStart(startFakes.platform());
    atStart.showMaximisedAtStart();
    // Called right after the maximise request. The basic tab is still hidden when the call returns
    // and appears later, which shows that the load waits for later event processing.
    atStart.openArchivesOnScreen({exampleArchive(u"archive_basic.csv"_s)});
    QVERIFY(!atStart.PageControl1->isTabVisible(0));
    QTRY_VERIFY(atStart.PageControl1->isTabVisible(0));

    FakePlatform dialogFakes;
    TForm1 throughDialog(dialogFakes.platform());
    throughDialog.showMaximisedAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&throughDialog));
    // The second window waits until its frame covers the screen's available area before the file
    // is chosen. Both windows therefore load at the same size, which the frame comparison below
    // confirms.
    QTRY_COMPARE(throughDialog.frameGeometry(), throughDialog.screen()->availableGeometry());
    answerFiles(dialogFakes, {exampleArchive(u"archive_basic.csv"_s)});
    throughDialog.FileOpen1->trigger();

    QCOMPARE(atStart.frameGeometry(), throughDialog.frameGeometry());
    QCOMPARE(widths(*atStart.NextGrid62), widths(*throughDialog.NextGrid62));
    QCOMPARE(widthFault(*atStart.NextGrid62), QString());
    // The start-up window shows no dialog at all, because its name never passes through a file
    // dialog.
    QCOMPARE(startFakes.dialogs.shown.size(), 0);
}

void TestMainWindow::openBothKindsThenClose()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    // Two answers for the two FileOpen1 triggers: the basic archive first, the individual one
    // second.
    answerFiles(fake, {exampleArchive(u"archive_basic.csv"_s), exampleArchive(u"archive_individual.csv"_s)});

    form.FileOpen1->trigger();
    // After the first load only tab 0 is visible and selected, and cell (0,0) of the basic table
    // reads "1".
    QCOMPARE(form.activePageIndex(), 0);
    QVERIFY(form.PageControl1->isTabVisible(0));
    QVERIFY(!form.PageControl1->isTabVisible(1));
    QVERIFY(form.NextGrid62->tableModel().rowCount() > 40);
    QCOMPARE(form.NextGrid62->tableModel().cellText(0, 0), u"1"_s);
    QVERIFY(dataCommandsEnabled(form));

    form.FileOpen1->trigger();
    // The second load selects tab 1 and leaves tab 0 visible. Neither load may produce a message.
    QCOMPARE(form.activePageIndex(), 1);
    QVERIFY(form.PageControl1->isTabVisible(0));
    QVERIFY(form.NextGrid61->tableModel().rowCount() > 40);
    QVERIFY(fake.dialogs.messages().isEmpty());

    // Closing the selected individual page leaves the basic one selected and usable.
    form.FileClose->trigger();
    QVERIFY(!form.PageControl1->isTabVisible(1));
    QCOMPARE(form.activePageIndex(), 0);
    QVERIFY(dataCommandsEnabled(form));

    form.FileClose->trigger();
    // With both pages closed no page is selected, shown as index -1, and every data command is
    // disabled.
    QCOMPARE(form.activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(form));
    // Closing hides; the rows stay until the next load of that kind.
    QVERIFY(form.NextGrid62->tableModel().rowCount() > 40);
}

void TestMainWindow::rejectedFileLeavesCommandsAsTheyWere()
{
    QTemporaryDir dir;
    const QString notArchive = dir.filePath(u"notes.csv"_s);
    // A file without an archive header line. Loading it must give "Файл не является архивом!" and
    // leave no page selected.
    writeFile(notArchive, "just some text\r\nsecond line\r\n");

    FakePlatform fake;
    TForm1 form(fake.platform());
    answerFiles(fake, {notArchive, dir.filePath(u"missing.csv"_s)});
    form.FileOpen1->trigger();
    QCOMPARE(fake.dialogs.messages(), QStringList{u"Файл не является архивом!"_s});
    QCOMPARE(form.activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(form));

    // A missing name follows. The commands stay disabled after either failure, because nothing was
    // loaded before.
    form.FileOpen1->trigger();
    QCOMPARE(fake.dialogs.messages().last(), u"Файл не существует"_s);
    QVERIFY(!anyDataCommandEnabled(form));
}

void TestMainWindow::instrumentDiscovery()
{
    QTemporaryDir empty;
    FakePlatform fake;
    // The only drive root is an empty temporary folder, written with a trailing '/' as a drive
    // root has.
    fake.drives.rootList = {empty.path() + u'/'};
    TForm1 form(fake.platform());

    QVERIFY(lookForInstrument(form));
    QCOMPARE(fake.dialogs.messages(), QStringList{u"Архивы не найдены! Проверьте подключение прибора!"_s});
    QCOMPARE(form.activePageIndex(), -1);

    // Adding the examples' instrument folder as a second root lets the next look find both
    // archives. It shows no new message and opens both pages.
    fake.drives.rootList.append(qEnvironmentVariable("LIRAS_SOURCE_DIR") + u"/examples/instrument/"_s);
    QVERIFY(lookForInstrument(form));
    QCOMPARE(fake.dialogs.messages().size(), 1);
    QVERIFY(form.PageControl1->isTabVisible(0));
    QVERIFY(form.PageControl1->isTabVisible(1));
    // The basic archive loads first, so the individual page ends up selected.
    QCOMPARE(form.activePageIndex(), 1);
}

void TestMainWindow::deleteKeyOnlyOnBasicTable()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    answerFiles(fake, {exampleArchive(u"archive_basic.csv"_s), exampleArchive(u"archive_individual.csv"_s)});
    form.FileOpen1->trigger();
    form.FileOpen1->trigger();
    form.resize(1200, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const int individualRows = form.NextGrid61->tableModel().rowCount();
    form.PageControl1->setCurrentIndex(1);
    // Clicking cell (2,3) makes row 2 current before Delete is pressed. On the individual table
    // the row count must stay the same.
    QTest::mouseClick(form.NextGrid61->viewport(), Qt::LeftButton, {},
                      form.NextGrid61->visualRect(form.NextGrid61->model()->index(2, 3)).center());
    QTest::keyClick(form.NextGrid61, Qt::Key_Delete);
    QCOMPARE(form.NextGrid61->tableModel().rowCount(), individualRows);

    form.PageControl1->setCurrentIndex(0);
    const int basicRows = form.NextGrid62->tableModel().rowCount();
    // Keeps row 0's column-2 text from before the delete. The test expects that text to change and
    // the row count to drop by one.
    const QString thirdNumber = form.NextGrid62->tableModel().cellText(0, 2);
    QTest::mouseClick(form.NextGrid62->viewport(), Qt::LeftButton, {},
                      form.NextGrid62->visualRect(form.NextGrid62->model()->index(2, 3)).center());
    QTest::keyClick(form.NextGrid62, Qt::Key_Delete);
    QCOMPARE(form.NextGrid62->tableModel().rowCount(), basicRows - 1);
    QVERIFY(form.NextGrid62->tableModel().cellText(0, 2) != thirdNumber);

    // "Удалить строки" acts on the basic table even with the individual page shown.
    form.PageControl1->setCurrentIndex(1);
    // The click on row 0 of the basic grid sets the row that N11 then removes.
    QTest::mouseClick(form.NextGrid62->viewport(), Qt::LeftButton, {},
                      form.NextGrid62->visualRect(form.NextGrid62->model()->index(0, 3)).center());
    form.N11->trigger();
    QCOMPARE(form.NextGrid62->tableModel().rowCount(), basicRows - 2);
}

void TestMainWindow::doubleClickOpensChartOnlyWithReadings()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"readings.csv"_s);
    // The fixed part shared by both records. The first record follows it with fifteen blank
    // readings; the second with three readings and then twelve blanks.
    const QByteArray fixed = "15.03.2019;10:00;1;a;b;c;1;0;0;0;4000;50;200;0;50;0;30,5;40;Нет;0;30";
    // The instrument writes five blanks for a reading it does not have.
    const QByteArray blank = ";     ";
    // The bytes EF BB BF are the UTF-8 byte order mark, written before the header line.
    writeFile(archive, "\xEF\xBB\xBF" "Основной архив v003\r\nшапка\r\n" + fixed + blank.repeated(15) + "\r\n"
                           + fixed + ";31;32;33" + blank.repeated(12) + "\r\n");

    FakePlatform fake;
    TForm1 form(fake.platform());
    RecordingChart chart;
    form.setChartWindow(&chart);
    answerFiles(fake, {archive});
    form.FileOpen1->trigger();
    form.resize(1200, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    MeasurementGrid &grid = *form.NextGrid62;
    // Both rows are double-clicked, and each click sets chartSelection.ChartRow to its row. The
    // chart is expected to appear only once, for the row with readings, whose count of 3 ends up
    // in ReadingCount.
    for (int row : {0, 1}) {
        const QPoint at = grid.visualRect(grid.model()->index(row, 3)).center();
        // A real double-click starts with the press that makes the row current.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(form.chartSelection.ChartRow, row);
    }
    QTRY_COMPARE(chart.shows, 1);
    QVERIFY(form.chartSelection.ChartSource == TableKind::Basic);
    QCOMPARE(form.chartSelection.ReadingCount, 3);
}

void TestMainWindow::alignUsesWindowWidth()
{
    FakePlatform fake;
    TForm1 form(fake.platform());
    QVERIFY(openAndShow(fake, form, u"archive_individual.csv"_s));
    // Subtracts the frame's extra width so that the outer frame, not the client area, becomes 1040
    // px wide. For example, with 16 px of frame the client is resized to 1024.
    form.resize(1040 - (form.frameGeometry().width() - form.width()), 600);
    QTRY_COMPARE(form.frameGeometry().width(), 1040);
    // N9 runs at that width, and the test expects column 18 to come out at 50 px.
    form.N9->trigger();
    // Column 18 of the individual table is its last shown column and is fixed: it takes W exactly.
    QCOMPARE(form.NextGrid61->columnWidthPx(18), 50);
}

void TestMainWindow::reportOfEmptyTablesSaysNoData()
{
    QTemporaryDir dir;
    const QString header = dir.filePath(u"empty.csv"_s);
    // The basic header line plus one more line, with no records. N3 stays enabled after the load,
    // and running it shows only "Нет данных".
    writeFile(header, "\xEF\xBB\xBF" "Основной архив v003\r\nзаголовок\r\n");
    FakePlatform fake;
    TForm1 form(fake.platform());
    answerFiles(fake, {header});
    form.FileOpen1->trigger();
    QVERIFY(form.N3->isEnabled());
    form.N3->trigger();
    QCOMPARE(fake.dialogs.messages(), QStringList{u"Нет данных"_s});
}

void TestMainWindow::saveAsWritesTheLoadedLines()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.csv"_s);
    // The source uses bare "\n" line ends. The saved copy must hold the same lines ending in
    // "\r\n", with the byte order mark kept.
    writeFile(source, "\xEF\xBB\xBF" "Индивид. архив v003\nшапка\n1;2\n");
    FakePlatform fake;
    TForm1 form(fake.platform());
    // The target is given without an extension, and the test expects the file to be written at
    // that name plus ".csv".
    const QString target = dir.filePath(u"copy"_s);
    answerFiles(fake, {source, target});
    form.FileOpen1->trigger();
    form.FileSaveAs1->trigger();
    QFile saved(target + u".csv"_s);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("\xEF\xBB\xBF" "Индивид. архив v003\r\nшапка\r\n1;2\r\n"));
}

void TestMainWindow::exportDialogsBelongToTheirWindow_data()
{
    // The objectName of the action to click. "pdfAction" is the preview's toolbar button, names
    // starting with "export" are entries of the preview's export-button menu, and the rest are
    // main-window actions clicked through menu N6.
    QTest::addColumn<QString>("start"); // what the user clicks
    QTest::addColumn<bool>("fromPreview");

    QTest::newRow("preview's PDF button") << u"pdfAction"_s << true;
    QTest::newRow("preview's export menu, PDF") << u"exportPdfAction"_s << true;
    QTest::newRow("preview's export menu, CSV") << u"exportCsvAction"_s << true;
    QTest::newRow("main menu, PDF, preview open") << u"PDF1"_s << false;
    QTest::newRow("main menu, CSV, preview open") << u"CSV1"_s << false;
}

void TestMainWindow::exportDialogsBelongToTheirWindow()
{
    QFETCH(QString, start);
    QFETCH(bool, fromPreview);

    QTemporaryDir dir;
    const QString existing = dir.filePath(u"report.out"_s);
    writeFile(existing, "old");
    FakePlatform fake;
    TForm1 form(fake.platform());
    QVERIFY(openAndShow(fake, form, u"archive_basic.csv"_s));
    form.N3->trigger();
    ReportPreview *preview = form.reports().preview();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowActive(preview));
    // Waits for the report to finish building before clearing the recorded dialogs. Only the
    // dialogs caused by the two clicks below are then counted.
    QTRY_VERIFY(!form.reports().isBuilding());
    fake.dialogs.shown.clear();

    // Clicks the entry where the user finds it: a toolbar button, an entry of the preview's
    // export menu, or an entry of the main window's menu.
    const auto click = [&] {
        auto *toolBar = preview->findChild<QToolBar *>();
        if (start == u"pdfAction") {
            QWidget *button = toolBar->widgetForAction(preview->findChild<QAction *>(start));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            return;
        }
        QMenu *menu = form.N6;
        QWidget *opener = nullptr;
        if (start.startsWith(u"export")) {
            auto *button = preview->findChild<QToolButton *>(u"exportButton"_s);
            menu = button->menu();
            opener = button;
        }
        // The entry is looked up among the menu's children first and then across the whole form.
        QAction *entry = menu->findChild<QAction *>(start);
        if (!entry)
            entry = form.findChild<QAction *>(start);
        // The menu runs its own event loop once open: the entry is clicked from inside it.
        QTimer::singleShot(0, menu, [menu, entry] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        });
        // For the preview's export entries, clicking the button opens its menu. For the main menu,
        // exec blocks until the queued click picks the entry and the menu closes.
        if (opener)
            QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
        else
            menu->exec(form.mapToGlobal(QPoint(0, 0)));
    };

    // Replacing an existing file asks first; a file that cannot be written is reported.
    fake.dialogs.fileAnswers.enqueue(existing);
    // First click: the chosen name is an existing file, and the queued true answers the replace
    // question.
    fake.dialogs.confirmAnswers.enqueue(true);
    click();
    // Second click: the path lies inside a folder that does not exist, so writing fails and
    // "Ошибка сохранения файла!" is shown.
    fake.dialogs.fileAnswers.enqueue(dir.filePath(u"missing/report.out"_s));
    click();

    QCOMPARE(fake.dialogs.confirmations().size(), 1);
    QCOMPARE(fake.dialogs.messages(), QStringList{u"Ошибка сохранения файла!"_s});
    QWidget *owner = fromPreview ? static_cast<QWidget *>(preview) : &form;
    // Four dialogs in all: two file dialogs, one confirmation and one error message. Each must
    // have the window the click came from as its parent.
    QCOMPARE(fake.dialogs.shown.size(), 4);
    for (const FakeDialogs::Shown &shown : std::as_const(fake.dialogs.shown))
        QCOMPARE(shown.parent, owner);
    // After dialogs opened from the preview, activation has to return to the preview.
    if (fromPreview)
        QTRY_COMPARE(QApplication::activeWindow(), preview);
}

void TestMainWindow::accessKeysReachEveryMenu_data()
{
    QTest::addColumn<QChar>("menuKey"); // pressed with Alt in the window
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QChar>("entryKey"); // then typed in the open menu
    QTest::addColumn<QString>("entry");

    // Each row name spells the keys pressed: Alt with the menu's letter, then the entry's letter
    // inside the open menu.
    QTest::newRow("Alt+Ф, т") << QChar(u'ф') << u"N1"_s << QChar(u'т') << u"N8"_s;
    QTest::newRow("Alt+Ф, о") << QChar(u'ф') << u"N1"_s << QChar(u'о') << u"Open1"_s;
    QTest::newRow("Alt+Ф, з") << QChar(u'ф') << u"N1"_s << QChar(u'з') << u"Exit1"_s;
    QTest::newRow("Alt+Ф, ч") << QChar(u'ф') << u"N1"_s << QChar(u'ч') << u"N3"_s;
    QTest::newRow("Alt+П, у") << QChar(u'п') << u"N5"_s << QChar(u'у') << u"N11"_s;
    QTest::newRow("Alt+Э, c") << QChar(u'э') << u"N6"_s << QChar(u'c') << u"CSV1"_s;
    QTest::newRow("Alt+О, с") << QChar(u'о') << u"N7"_s << QChar(u'с') << u"Contents1"_s;
}

void TestMainWindow::accessKeysReachEveryMenu()
{
    QFETCH(QChar, menuKey);
    QFETCH(QString, menu);
    QFETCH(QChar, entryKey);
    QFETCH(QString, entry);

    FakePlatform fake;
    TForm1 form(fake.platform());
    QVERIFY(openAndShow(fake, form, u"archive_basic.csv"_s));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *menuWidget = form.findChild<QMenu *>(menu);
    auto *entryAction = form.findChild<QAction *>(entry);
    QVERIFY(menuWidget);
    QVERIFY(entryAction);
    QSignalSpy chosen(entryAction, &QAction::triggered);

    // Keys as the keyboard sends them: the key code is the upper-case letter.
    const auto type = [](QWidget *widget, QChar letter, Qt::KeyboardModifiers modifiers) {
        // The text is the letter as given, while the key code is its upper case. For 'ф' the code
        // is the Unicode value of 'Ф'.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(letter.toUpper().unicode()), QString(letter),
                            modifiers);
    };
    type(&form, menuKey, Qt::AltModifier);
    // Alt with the menu's letter must make that menu the active popup.
    QTRY_COMPARE(QApplication::activePopupWidget(), menuWidget);
    type(menuWidget, entryKey, Qt::NoModifier);
    // Typing the entry's letter must trigger that action exactly once.
    QCOMPARE(chosen.size(), 1);
}

void TestMainWindow::menuEntriesRunTheirCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("command");

    // Each row pairs an entry of N1 with a separate command action. The entry's caption is
    // checked, and the entry must be in N1 while the command must not be.
    QTest::newRow("open") << u"Open1"_s << u"&Открыть файл..."_s << u"FileOpen1"_s;
    QTest::newRow("save as") << u"SaveAs1"_s << u"&Сохранить как..."_s << u"FileSaveAs1"_s;
    QTest::newRow("close file") << u"Exit1"_s << u"&Закрыть файл"_s << u"FileClose"_s;
    QTest::newRow("exit") << u"Close1"_s << u"В&ыйти"_s << u"FileExit1"_s;
}

void TestMainWindow::menuEntriesRunTheirCommands()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, command);

    FakePlatform fake;
    TForm1 form(fake.platform());
    QVERIFY(openAndShow(fake, form, u"archive_basic.csv"_s));

    auto *entryAction = form.findChild<QAction *>(entry);
    auto *commandAction = form.findChild<QAction *>(command);
    QVERIFY(entryAction);
    QVERIFY(commandAction);
    QVERIFY(entryAction != commandAction);
    QVERIFY(form.N1->actions().contains(entryAction));
    QVERIFY(!form.N1->actions().contains(commandAction));
    QCOMPARE(entryAction->text(), caption);

    // The entry is greyed exactly while its command is disabled.
    commandAction->setEnabled(false);
    QVERIFY(!entryAction->isEnabled());
    commandAction->setEnabled(true);
    QVERIFY(entryAction->isEnabled());

    QSignalSpy ran(commandAction, &QAction::triggered);
    // popup opens N1 without a nested event loop, unlike exec, so the test goes on to click the
    // entry directly. That click must trigger the command action exactly once.
    form.N1->popup(form.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(form.N1));
    QTest::mouseClick(form.N1, Qt::LeftButton, {}, form.N1->actionGeometry(entryAction).center());
    QCOMPARE(ran.size(), 1);
}

void TestMainWindow::progressBarRestsAfterEveryLoad_data()
{
    QTest::addColumn<QStringList>("files"); // loaded in order

    const QString records = exampleArchive(u"archive_basic.csv"_s);
    QTest::newRow("records") << QStringList{records};
    // Names relative to the test's temporary folder are resolved with absoluteFilePath, which
    // leaves an already absolute example path unchanged.
    QTest::newRow("header only") << QStringList{u"header.csv"_s};
    QTest::newRow("header only, then not an archive") << QStringList{u"header.csv"_s, u"notes.csv"_s};
    QTest::newRow("records, then header only") << QStringList{records, u"header.csv"_s};
    QTest::newRow("not an archive") << QStringList{u"notes.csv"_s};
}

void TestMainWindow::progressBarRestsAfterEveryLoad()
{
    QFETCH(QStringList, files);

    QTemporaryDir dir;
    writeFile(dir.filePath(u"header.csv"_s), "\xEF\xBB\xBF" "Основной архив v003\r\nзаголовок\r\n");
    writeFile(dir.filePath(u"notes.csv"_s), "just some text\r\nsecond line\r\n");
    FakePlatform fake;
    TForm1 form(fake.platform());
    for (const QString &file : files) {
        answerFiles(fake, {QDir(dir.path()).absoluteFilePath(file)});
        form.FileOpen1->trigger();
        // Qt animates a bar whose range is empty as busy.
        QVERIFY2(form.ProgressBar1->maximum() > form.ProgressBar1->minimum(), qPrintable(file));
        // After every load, whether it succeeded or failed, the bar must rest at value 0 on a
        // range that starts at 0.
        QCOMPARE(form.ProgressBar1->minimum(), 0);
        QCOMPARE(form.ProgressBar1->value(), 0);
    }
}

void TestMainWindow::columnsFillTheWidthWithoutScrolling_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<int>("page");

    QTest::newRow("basic") << u"archive_basic.csv"_s << 0;
    QTest::newRow("individual") << u"archive_individual.csv"_s << 1;
}

void TestMainWindow::columnsFillTheWidthWithoutScrolling()
{
    QFETCH(QString, archive);
    QFETCH(int, page);

    FakePlatform fake;
    TForm1 form(fake.platform());
    form.resize(1200, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    answerFiles(fake, {exampleArchive(archive)});
    form.FileOpen1->trigger();
    // The page index picks the grid: 0 is the basic NextGrid62, 1 is the individual NextGrid61.
    MeasurementGrid &grid = page == 0 ? *form.NextGrid62 : *form.NextGrid61;
    QCOMPARE(form.activePageIndex(), page);
    QTRY_COMPARE(widthFault(grid), QString());

    QHeaderView *header = grid.horizontalHeader();
    // Column 3 is clicked twice, so a second click on an already sorted column is covered too, and
    // then column 0. The widths are checked again after each click.
    for (int column : {3, 3, 0}) {
        // The click lands in the middle of the section, in header viewport coordinates, so it hits
        // the right section even when the header is scrolled.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(grid.sortColumn(), column);
        QTRY_COMPARE(widthFault(grid), QString());
    }

    // One width narrower and one wider than the starting 1200 px. The columns must fill the table
    // without scrolling at each.
    for (int widthPx : {900, 1500}) {
        form.resize(widthPx, 650);
        QTRY_COMPARE(widthFault(grid), QString());
    }

    // N9 runs last, after sorting and resizing, and must keep the same width rule.
    form.N9->trigger();
    QTRY_COMPARE(widthFault(grid), QString());
}

// QTEST_MAIN supplies main, which creates the application object the widgets need and runs every
// test slot. The moc include supplies the Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
