// "Отчет" and its preview window, printing from it, and the exports' flow from the dialog to the writer.

#include "tests/report/recordingoutput.h"
#include "tests/report/reportfixture.h"

#include "platform/apperror.h"
#include "platform/progress.h"
#include "platform/ui/errorsink.h"
#include "platform/ui/fakeplatform.h"
#include "preview/previewarea.h"
#include "preview/progresswindow.h"
#include "preview/reportcontroller.h"
#include "preview/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Drives ReportController the way the main window does: a FakePlatform answers its dialogs from
// queues, a writer lambda gives each export a recording output whose OutputLog keeps the file
// name, the pages handed over and whether it finished, and a QSignalSpy counts buildFinished and
// its success flag. The controller pulls its tables through a lambda that dereferences m_tables,
// so every test fills m_tables before it calls showReport, exportCsv or exportPdf. Preview builds
// run in slices through the event loop, so tests wait on the spy, while exports return only after
// writing, so their results are checked right after the call. Errors thrown out of a command reach
// a handler installed in init that keeps AppError texts in m_errors.
FakeTable individualTable(int rows)
{
    FakeTable table(TableKind::Individual);
    // Each row gets the prefix i plus its index and an override of column 20 only; the
    // expectations below read the other cells as i0c8, i1c18 and so on.
    for (int r = 0; r < rows; ++r)
        table.addRow(u"i%1"_s.arg(r), {{20, u"3900"_s}});
    return table;
}

// Collects, page by page in order, the text of every box whose style is named memo, so a test can
// compare whole columns of the report; a report with no pages gives an empty list.
QStringList texts(const PageSource &report, QStringView memo)
{
    QStringList result;
    for (int p = 0; p < report.pageCount(); ++p) {
        const PreparedPage &page = report.page(p);
        for (const PreparedBox &box : page.boxes()) {
            // Boxes of other styles are skipped, which is why a hidden memo such as Memo42 yields
            // an empty list rather than blanks.
            if (page.style(box).name == memo)
                result << page.text(box).toString();
        }
    }
    return result;
}

} // namespace

class TestReportController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noDataInEitherTable();
    void previewWindow();
    void titleOnlyWhenTheActiveTableIsEmpty();
    void buildKeepsItsSnapshotWhileTablesChange();
    void previewShowsTheCopyOfALargeTable();
    void newBuildGoesIntoTheOpenPreview_data();
    void newBuildGoesIntoTheOpenPreview();
    void previewFreesItselfWhenClosed();
    void closingThePreviewEndsItsBuild_data();
    void closingThePreviewEndsItsBuild();
    void previewExportEntriesRunTheExports_data();
    void previewExportEntriesRunTheExports();
    void printOutcomes_data();
    void printOutcomes();
    void printJobsAreNamedForTheirTable_data();
    void printJobsAreNamedForTheirTable();
    void previewTakesThePageKeysAsItOpens();
    void buildErrorIsReported();

    void exportFlow_data();
    void exportFlow();
    void exportRefreshesTheOpenPreview_data();
    void exportRefreshesTheOpenPreview();
    void exportDuringAPreviewBuild();
    void failedBuildWritesNothing();
    void exportShowsItsProgressWindow();

private:
    // "Отчет" with these tables, the active one on its tab.
    void showReport(const FakeTable &basic, const FakeTable &individual, TableKind active);
    // The same, then waits for its build to end; false when it does not end.
    bool built(const FakeTable &basic, const FakeTable &individual, TableKind active);
    // "CSV" with these tables and the dialog answered with file; the number of files the
    // writer finished.
    int exportCsv(const FakeTable &basic, const FakeTable &individual, TableKind active, const QString &file);
    // Counts only outputs that finished, so an export whose file could not be created or whose
    // writer failed adds nothing.
    int finishedWrites() const;

    std::unique_ptr<FakePlatform> m_platform;
    // Two save dialogs kept alive for the whole test, as the main window keeps them; the
    // controller is given references to both and must be destroyed before them.
    std::unique_ptr<FileDialog> m_saveDialog1;
    std::unique_ptr<FileDialog> m_saveDialog2;
    // Empty until a test sets it; the controller's table source dereferences it, so any command
    // run before it is set would read an empty optional.
    std::optional<ReportTables> m_tables;
    // What each output the writers made was given; they finish with m_writerResult, and run
    // m_onFinish when the build hands over its last page. Their files cannot be created while
    // m_unopenable is set.
    std::list<OutputLog> m_writes;
    bool m_writerResult = true;
    bool m_unopenable = false;
    // Captured by reference in the writer lambda, so a test may set it after init and still have
    // each later output call it.
    std::function<void()> m_onFinish;
    std::unique_ptr<ReportController> m_controller;
    std::unique_ptr<QSignalSpy> m_finished;
    // Stands in as the table that has no rows, usually the one on the inactive tab.
    const FakeTable m_noRows{TableKind::Individual};
    QStringList m_errors;
    // Saved so cleanup can put back whatever handler was installed before this test.
    errorsink::Handler m_previousHandler;
    // Shared by every test function; exportFlow makes its own folder instead so that its
    // pre-existing files are only the ones it creates.
    QTemporaryDir m_dir;
};

void TestReportController::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // Set up as the main window sets up its save dialogs.
    m_saveDialog1 = m_platform->dialogs.createFileDialog(FileDialog::Kind::Save);
    m_saveDialog1->setDefaultExtension(u"pdf"_s);
    m_saveDialog2 = m_platform->dialogs.createFileDialog(FileDialog::Kind::Save);
    m_saveDialog2->setDefaultExtension(u"csv"_s);
    // Reset here because the writer lambda reads these members on every call and a previous test
    // may have changed them.
    m_writes.clear();
    m_writerResult = true;
    m_unopenable = false;
    m_onFinish = {};
    // Each call appends a fresh log before building the output, so m_writes lists every file the
    // controller asked for, even ones that could not be opened.
    const ReportWriter writer = [this](const QString &fileName) -> std::unique_ptr<ReportOutput> {
        OutputLog &log = m_writes.emplace_back();
        log.fileName = fileName;
        if (m_unopenable)
            return std::make_unique<UnopenableOutput>(log);
        return std::make_unique<RecordingOutput>(log, m_writerResult, m_onFinish);
    };
    // No parent window is given; the controller reaches the tables through the lambda and pairs
    // each save dialog with the same writer, the first set up for pdf and the second for csv.
    m_controller = std::make_unique<ReportController>(
        m_platform->dialogs, m_platform->regional, nullptr,
        ReportSources{[this] { return *m_tables; }, {*m_saveDialog1, writer}, {*m_saveDialog2, writer}});
    // A fixed date, so the date memo can be compared with the literal 09.12.2026.
    m_controller->setClock([] { return QDate(2026, 12, 9); });
    // Created after the controller and destroyed before it in cleanup, so the spy never outlives
    // the object it watches.
    m_finished = std::make_unique<QSignalSpy>(m_controller.get(), &ReportController::buildFinished);
    m_errors.clear();
    // Any exception that is not an AppError escapes the catch and leaves the handler uncaught.
    m_previousHandler = errorsink::install([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const AppError &error) {
            m_errors << error.userText();
        }
    });
}

void TestReportController::cleanup()
{
    // The spy goes first, then the controller, which holds references to the dialogs and reads
    // m_tables, and only then the tables, dialogs and platform it relies on.
    m_finished.reset();
    m_controller.reset();
    m_tables.reset();
    m_saveDialog1.reset();
    m_saveDialog2.reset();
    m_platform.reset();
    // Restoring the old handler keeps this test's lambda, which captures this, from outliving it.
    errorsink::install(m_previousHandler);
}

void TestReportController::showReport(const FakeTable &basic, const FakeTable &individual, TableKind active)
{
    // The tables are replaced wholesale, so a request made later sees only these tables and this
    // active tab.
    m_tables.emplace(ReportTables{basic, individual, active});
    m_controller->showReport();
}

bool TestReportController::built(const FakeTable &basic, const FakeTable &individual, TableKind active)
{
    // Taken before the command so a signal emitted inside showReport itself is counted too.
    const qsizetype before = m_finished->size();
    showReport(basic, individual, active);
    // Polls the event loop for up to 20000 ms, long enough for the large sliced builds used here.
    return QTest::qWaitFor([&] { return m_finished->size() > before; }, 20000);
}

int TestReportController::exportCsv(const FakeTable &basic, const FakeTable &individual, TableKind active,
                                    const QString &file)
{
    // The dialog answer is queued before the command because the export asks for the file
    // synchronously inside exportCsv.
    m_platform->dialogs.fileAnswers.enqueue(file);
    m_tables.emplace(ReportTables{basic, individual, active});
    const int before = finishedWrites();
    m_controller->exportCsv();
    // The export writes before it returns, so the difference taken right after the call is the
    // number of files this export finished.
    return finishedWrites() - before;
}

int TestReportController::finishedWrites() const
{
    return int(std::count_if(m_writes.begin(), m_writes.end(), [](const OutputLog &log) { return log.finished; }));
}

void TestReportController::noDataInEitherTable()
{
    const FakeTable basic(TableKind::Basic);
    // Both tables are empty, unlike titleOnlyWhenTheActiveTableIsEmpty, where only the active one
    // is.
    showReport(basic, m_noRows, TableKind::Basic);
    QCOMPARE(m_platform->dialogs.messages(), QStringList{u"Нет данных"_s});
    QVERIFY(!m_controller->preview());
    QCOMPARE(m_controller->preparedReport().pageCount(), 0);
}

void TestReportController::previewWindow()
{
    const FakeTable basic = basicTable(3);
    showReport(basic, m_noRows, TableKind::Basic);

    ReportPreview *preview = m_controller->preview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), u"ЛИРАС"_s);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    QVERIFY(!preview->isModal());
    QVERIFY(preview->testAttribute(Qt::WA_DeleteOnClose));

    QStringList captions;
    for (QAction *action : preview->findChildren<QAction *>()) {
        if (!action->text().isEmpty())
            captions << action->text();
    }
    captions.sort();
    // Sorted captions with empty texts dropped; PDF appears twice, as the toolbar button and as
    // the export menu entry.
    QCOMPARE(captions, (QStringList{u"CSV"_s, u"PDF"_s, u"PDF"_s, u"Закрыть"_s, u"Печать"_s}));
    const auto *exportButton = preview->findChild<QToolButton *>(u"exportButton"_s);
    QVERIFY(exportButton);
    QCOMPARE(exportButton->text(), u"Экспорт"_s);
    QCOMPARE(exportButton->menu()->actions().size(), 2);
    // Only buttons with text are checked, since separators and other unlabeled widgets may keep
    // another style.
    for (QToolButton *button : preview->findChildren<QToolButton *>()) {
        if (!button->text().isEmpty())
            QVERIFY2(button->toolButtonStyle() == Qt::ToolButtonTextOnly, qPrintable(button->text()));
    }

    // The build is sliced, so the page checks below wait for its single buildFinished first.
    QTRY_COMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QCOMPARE(preview->area()->pageCount(), 1);
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo40"), QStringList{u"09.12.2026"_s});
    // Three basic rows give three numbers in Memo1, read from each row's first column.
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo1"), (QStringList{u"r0c0"_s, u"r1c0"_s, u"r2c0"_s}));
    QVERIFY(texts(m_controller->preparedReport(), u"Memo42").isEmpty());
    // The readings memo is hidden in the template for a preview, so none of its boxes reach the
    // pages.
    QVERIFY(!m_controller->frxReport1().findMemo(u"Memo42")->visible);
}

void TestReportController::titleOnlyWhenTheActiveTableIsEmpty()
{
    const FakeTable basic = basicTable(5);
    // The active individual table is empty while the basic one has rows, and that gives a report
    // with just its title instead of the no-data message.
    QVERIFY(built(basic, m_noRows, TableKind::Individual));
    QVERIFY(m_platform->dialogs.messages().isEmpty());
    const PageSource &report = m_controller->preparedReport();
    QCOMPARE(report.pageCount(), 1);
    // Two boxes on the single page are all the title part produces in this case.
    QCOMPARE(report.page(0).boxes().size(), size_t(2));
}

void TestReportController::buildKeepsItsSnapshotWhileTablesChange()
{
    FakeTable basic = basicTable(2000);
    const FakeTable individual = individualTable(3);
    // 100 records per slice makes 2000 rows take many event-loop turns, so the build is surely
    // still running when the checks below are made.
    m_controller->setSliceRecords(100);
    showReport(basic, individual, TableKind::Basic);
    QVERIFY(m_controller->isBuilding());
    // Only part of the 53 final pages exist yet, which shows showReport returned before the build
    // ended.
    QVERIFY(m_controller->preparedReport().pageCount() < 10);
    QAction *print = m_controller->preview()->findChild<QAction *>(u"printAction"_s);
    QVERIFY(print);
    QVERIFY(!print->isEnabled()); // printing waits for the whole report

    // Mid-build, a slice or two on: the user switches to the other tab and asks again, then
    // sorts and deletes.
    QCoreApplication::processEvents();
    QVERIFY(m_controller->isBuilding());
    showReport(basic, individual, TableKind::Individual);
    // These edits change the table the running build read from; the expectations below show they
    // do not reach it.
    basic.moveRow(1999, 0);
    basic.removeRow(5);
    basic.setCell(0, 1, u"changed"_s);
    // Only one buildFinished arrives: the repeated request for the individual table, made
    // mid-build, adds no second signal.
    QTRY_COMPARE_WITH_TIMEOUT(m_finished->size(), 1, 20000);

    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QVERIFY(print->isEnabled());
    const QStringList numbers = texts(m_controller->preparedReport(), u"Memo1");
    // All 2000 basic rows, in their original order, so the build used the basic table as it was
    // when it started.
    QCOMPARE(numbers.size(), 2000);
    QCOMPARE(numbers.first(), u"r0c0"_s);
    QCOMPARE(numbers.at(1), u"r1c0"_s);
    QCOMPARE(numbers.at(5), u"r5c0"_s);
    QCOMPARE(numbers.last(), u"r1999c0"_s);
    // The formula is one page plus a rounded-up division, as if the first page took 34 rows and
    // each later one 38: 2000 - 34 = 1966, (1966 + 37) / 38 = 52, so 53 pages.
    QCOMPARE(m_controller->preparedReport().pageCount(), 1 + (2000 - 34 + 37) / 38);

    // The next build sees the table as it is now.
    QVERIFY(built(basic, individual, TableKind::Basic));
    const QStringList after = texts(m_controller->preparedReport(), u"Memo1");
    // One row fewer after removeRow, and the moved last row now comes first.
    QCOMPARE(after.size(), 1999);
    QCOMPARE(after.first(), u"r1999c0"_s);
    // The setCell edit shows up as the second row's number.
    QCOMPARE(after.at(1), u"changed"_s);
}

// Copying the rows of a large table takes a while: the windows repaint meanwhile, and the
// preview counts the rows copied as the build's progress.
void TestReportController::previewShowsTheCopyOfALargeTable()
{
    const FakeTable basic = basicTable(5000);
    QStringList shown; // the preview's status each time the event loop ran during the command
    // Cleared as soon as showReport returns, so later timer shots, such as those during the waits
    // below, add nothing to shown.
    bool commandRunning = true;
    QTimer watch;
    // Interval 0 fires on every pass of the event loop, so each sample proves the loop ran while
    // the command was still copying rows.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (commandRunning && m_controller->preview())
            shown << m_controller->preview()->findChild<QLabel *>(u"statusLabel"_s)->text();
    });
    watch.start();
    // The samples are taken while this call is running, which requires the row copy itself to
    // process events.
    showReport(basic, m_noRows, TableKind::Basic);
    commandRunning = false;

    // At least two samples show the window was repainted more than once during the copy.
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join(u" | ")));
    static const QRegularExpression building(u"^Построение отчета: (\\d+) из 5000$"_s);
    int previous = -1;
    for (const QString &status : shown) {
        const QRegularExpressionMatch match = building.match(status);
        QVERIFY2(match.hasMatch(), qPrintable(status));
        // The count may repeat between samples but never goes back.
        QVERIFY(match.captured(1).toInt() >= previous);
        previous = match.captured(1).toInt();
    }
    // The last sample must show some rows copied, not just the starting 0.
    QVERIFY(previous > 0);
    QTRY_COMPARE(m_finished->size(), 1);
    // 1 + (5000 - 34 + 37) / 38 = 1 + 5003 / 38 = 1 + 131 = 132 pages.
    QCOMPARE(m_controller->preview()->area()->pageCount(), 1 + (5000 - 34 + 37) / 38);
}

void TestReportController::newBuildGoesIntoTheOpenPreview_data()
{
    // An empty string leaves the preview active in front; the other values move it away before the
    // second command.
    QTest::addColumn<QString>("away"); // where the preview went before the second "Отчет"

    QTest::newRow("in front") << QString();
    QTest::newRow("minimised") << u"minimised"_s;
    QTest::newRow("hidden") << u"hidden"_s;
    QTest::newRow("behind another window") << u"behind"_s;
}

void TestReportController::newBuildGoesIntoTheOpenPreview()
{
    QFETCH(QString, away);

    const FakeTable basic = basicTable(40);
    const FakeTable individual = individualTable(3);
    QVERIFY(built(basic, individual, TableKind::Basic));
    QPointer<ReportPreview> first = m_controller->preview();
    // 40 basic rows fill more than the first page's share, giving two pages.
    QCOMPARE(first->area()->pageCount(), 2);
    QVERIFY(QTest::qWaitForWindowActive(first));

    // A second window to take activation away from the preview, so the test can check the second
    // command brings the preview back to the front.
    QWidget other;
    if (!away.isEmpty()) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        if (away == u"minimised")
            first->showMinimized();
        else if (away == u"hidden")
            first->hide();
    }

    // The same window shows the new build, in front again.
    showReport(basic, individual, TableKind::Individual);
    // The same object, not a new window, and QPointer would have gone null had the first one been
    // deleted.
    QCOMPARE(m_controller->preview(), first.data());
    QVERIFY(first->isVisible());
    // A minimised window is restored and shown maximised again.
    QVERIFY(!(first->windowState() & Qt::WindowMinimized));
    QVERIFY(first->windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QTRY_COMPARE(m_finished->size(), 2);
    // Three individual rows fit on one page, replacing the two basic pages.
    QCOMPARE(first->area()->pageCount(), 1);
    // Individual table: V from column 8, E from column 18.
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo9"), (QStringList{u"i0c8"_s, u"i1c8"_s, u"i2c8"_s}));
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo41"),
             (QStringList{u"i0c18"_s, u"i1c18"_s, u"i2c18"_s}));
}

void TestReportController::previewFreesItselfWhenClosed()
{
    const FakeTable basic = basicTable(1);
    QVERIFY(built(basic, m_noRows, TableKind::Basic));
    QPointer<ReportPreview> preview = m_controller->preview();
    // Exactly one action carries this name, so triggering it cannot hit a duplicate.
    const auto actions = preview->findChildren<QAction *>(u"closeAction"_s);
    QCOMPARE(actions.size(), 1);
    actions.first()->trigger();
    // WA_DeleteOnClose deletes the window through the event loop, so the pointer only goes null
    // after events run.
    QTRY_VERIFY(!preview);
    QVERIFY(!m_controller->preview());

    // A new command opens a new window.
    QVERIFY(built(basic, m_noRows, TableKind::Basic));
    QVERIFY(m_controller->preview());
}

void TestReportController::closingThePreviewEndsItsBuild_data()
{
    // True resets the controller mid-build instead of closing the window.
    QTest::addColumn<bool>("programExits"); // the main window goes, with the controller

    QTest::newRow("preview closed") << false;
    QTest::newRow("program exits") << true;
}

void TestReportController::closingThePreviewEndsItsBuild()
{
    QFETCH(bool, programExits);

    const FakeTable basic = basicTable(3000);
    // Small slices of 50 records make 3000 rows take many event-loop turns.
    m_controller->setSliceRecords(50);
    showReport(basic, m_noRows, TableKind::Basic);
    // A slice at a time, so that the build is surely still running.
    while (m_controller->preparedReport().pageCount() <= 1)
        QCoreApplication::processEvents();
    QVERIFY(m_controller->isBuilding());
    QPointer<ReportPreview> preview = m_controller->preview();
    if (programExits) {
        // The preview is gone right after the reset, with no event processing, so the controller
        // destroys it directly.
        m_controller.reset();
        QVERIFY(!preview);
    } else {
        preview->close();
        QTRY_VERIFY(!preview);
        QVERIFY(!m_controller->preview());
        QVERIFY(!m_controller->isBuilding());
        // The partial pages are dropped once their window closes.
        QCOMPARE(m_controller->preparedReport().pageCount(), 0); // nothing shows them any more
    }
    QCOMPARE(m_finished->size(), 1);
    // A build ended early reports false, once, in both cases.
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);
    QTest::qWait(20); // no slice is left to run
    // An empty error list shows that nothing, neither a late slice nor the closing, threw into the
    // error handler.
    QVERIFY(m_errors.isEmpty());
    if (programExits)
        return;

    // The next command builds again, in a new window.
    showReport(basic, m_noRows, TableKind::Basic);
    QVERIFY(m_controller->preview());
    QTRY_COMPARE_WITH_TIMEOUT(m_finished->size(), 2, 20000);
    // The new build is complete: 3000 numbers, not just what the interrupted one had reached.
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo1").size(), 3000);
}

// The preview's export entries run the exports themselves, asking with the main window's save
// dialogs over the preview, and write the table active when they are chosen.
void TestReportController::previewExportEntriesRunTheExports_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("extension"); // of the save dialog it asks with
    // True when the readings memo should carry one entry per written row, which only the CSV
    // export does.
    QTest::addColumn<bool>("readings");

    QTest::newRow("PDF button") << u"pdfAction"_s << u"pdf"_s << false;
    QTest::newRow("export menu, PDF") << u"exportPdfAction"_s << u"pdf"_s << false;
    QTest::newRow("export menu, CSV") << u"exportCsvAction"_s << u"csv"_s << true;
}

void TestReportController::previewExportEntriesRunTheExports()
{
    QFETCH(QString, entry);
    QFETCH(QString, extension);
    QFETCH(bool, readings);

    const FakeTable basic = basicTable(1);
    const FakeTable individual = individualTable(2);
    QVERIFY(built(basic, individual, TableKind::Basic));
    ReportPreview *preview = m_controller->preview();
    // Clears the records of the build so that only the dialog asked by the export entry is
    // counted.
    m_platform->dialogs.shown.clear();
    // The user switched to the other tab meanwhile.
    m_tables.emplace(ReportTables{basic, individual, TableKind::Individual});
    // The answer has no extension, so the written name also shows which save dialog was used: the
    // one with pdf or with csv as its default.
    m_platform->dialogs.fileAnswers.enqueue(m_dir.filePath(u"from-preview"_s));
    preview->findChild<QAction *>(entry)->trigger();

    QCOMPARE(m_platform->dialogs.shown.size(), 1);
    QCOMPARE(m_platform->dialogs.shown.first().kind, FakeDialogs::Shown::Kind::FileDialog);
    // The dialog is parented to the preview, so it opens over the preview window rather than the
    // main one.
    QCOMPARE(m_platform->dialogs.shown.first().parent, preview);
    QCOMPARE(finishedWrites(), 1);
    const OutputLog &written = m_writes.front();
    QCOMPARE(written.fileName, m_dir.filePath(u"from-preview."_s + extension));
    QCOMPARE(texts(written.report, u"Memo1"), (QStringList{u"i0c0"_s, u"i1c0"_s}));
    QCOMPARE(texts(written.report, u"Memo42").size(), readings ? 2 : 0);
    // The preview shows what was written.
    QCOMPARE(m_controller->preview(), preview);
    // After the export the preview shows the individual rows it wrote, not the basic ones it was
    // built with.
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo1"), (QStringList{u"i0c0"_s, u"i1c0"_s}));
}

void TestReportController::printOutcomes_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("output"); // a PDF printer's file, relative to a temporary folder
    QTest::addColumn<bool>("printed");

    QTest::newRow("printed") << true << u"printed.pdf"_s << true;
    // The subfolder does not exist in the temporary folder, so the PDF printer has nowhere to
    // write its file.
    QTest::newRow("printer cannot start") << true << u"missing/printed.pdf"_s << false;
    QTest::newRow("cancelled") << false << u"cancelled.pdf"_s << false;
}

void TestReportController::printOutcomes()
{
    QFETCH(bool, accepted);
    QFETCH(QString, output);
    QFETCH(bool, printed);

    const FakeTable basic = basicTable(3);
    QVERIFY(built(basic, m_noRows, TableKind::Basic));
    ReportPreview *preview = m_controller->preview();
    // The toolbar button needs to be exposed before a mouse click can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    const QString file = m_dir.filePath(output);
    int dialogs = 0;
    // Runs in place of the print dialog's own event loop; it points the printer at a PDF file and
    // answers as the row says.
    preview->setPrintDialogRunner([&](QPrintDialog &dialog) {
        ++dialogs;
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(file);
        return accepted ? QDialog::Accepted : QDialog::Rejected;
    });
    auto *toolBar = preview->findChild<QToolBar *>();
    QWidget *button = toolBar->widgetForAction(preview->findChild<QAction *>(u"printAction"_s));
    // A real click on the toolbar's button for printAction, so the action is checked as the user
    // reaches it, not just triggered directly.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

    QCOMPARE(dialogs, 1);
    QCOMPARE(QFile::exists(file), printed);
    // Accepted but without a file means the printer could not start, the one case that shows an
    // error.
    const bool failed = accepted && !printed;
    QCOMPARE(m_platform->dialogs.messages(), failed ? QStringList{u"Ошибка печати!"_s} : QStringList());
    if (failed)
        QCOMPARE(m_platform->dialogs.shown.first().parent, preview);
}

// The name the print queue lists the job by, and a PDF printer makes its file name from: the
// table of the pages in the preview, also after an export of the other table refreshed them.
void TestReportController::printJobsAreNamedForTheirTable_data()
{
    QTest::addColumn<bool>("basicActive");
    QTest::addColumn<bool>("exportOfTheOther");
    QTest::addColumn<QString>("jobName");

    QTest::newRow("basic") << true << false << u"ЛИРАС-Д7 — отчет, Основной"_s;
    QTest::newRow("individual") << false << false << u"ЛИРАС-Д7 — отчет, Индивидуальный"_s;
    // The export of the other table refreshes the preview's pages, so the job takes the name of
    // that table.
    QTest::newRow("basic, then an export of the individual")
        << true << true << u"ЛИРАС-Д7 — отчет, Индивидуальный"_s;
}

void TestReportController::printJobsAreNamedForTheirTable()
{
    QFETCH(bool, basicActive);
    QFETCH(bool, exportOfTheOther);
    QFETCH(QString, jobName);

    const FakeTable basic = basicTable(3);
    const FakeTable individual = individualTable(2);
    const TableKind active = basicActive ? TableKind::Basic : TableKind::Individual;
    QVERIFY(built(basic, individual, active));
    if (exportOfTheOther) {
        const TableKind other = basicActive ? TableKind::Individual : TableKind::Basic;
        // One finished write confirms the export really ran before the print.
        QCOMPARE(exportCsv(basic, individual, other, m_dir.filePath(u"other.csv"_s)), 1);
    }
    ReportPreview *preview = m_controller->preview();
    QString printedAs;
    preview->setPrintDialogRunner([&](QPrintDialog &dialog) {
        printedAs = dialog.printer()->docName();
        // Rejected, so only the printer's setup is observed and nothing is printed.
        return QDialog::Rejected;
    });
    preview->findChild<QAction *>(u"printAction"_s)->trigger();
    QCOMPARE(printedAs, jobName);
}

// Page keys need no click first: the pages have the focus as the window opens.
void TestReportController::previewTakesThePageKeysAsItOpens()
{
    const FakeTable basic = basicTable(150);
    // 150 rows: 1 + (116 + 37) / 38 = 1 + 4 = 5 pages, so last is 4.
    QVERIFY(built(basic, m_noRows, TableKind::Basic));
    ReportPreview *preview = m_controller->preview();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    PreviewArea *area = preview->area();
    const int last = area->pageCount() - 1;
    QVERIFY2(last >= 3, qPrintable(QString::number(last)));
    // The page area has the focus as soon as the window is active, with no click needed.
    QCOMPARE(QApplication::focusWidget(), area);

    const QList<std::tuple<int, Qt::KeyboardModifiers, int>> steps = {
        {Qt::Key_End, {}, last}, {Qt::Key_Home, {}, 0}, {Qt::Key_End, Qt::ControlModifier, last},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const auto &[key, modifiers, page] : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(area->firstVisiblePage(), page);
        // The last page may not scroll up to the top edge, so the top is only checked for earlier
        // pages.
        if (page < last)
            QCOMPARE(area->pageRect(page).top(), 0);
    }

    // PgDn shows the rest of the first page before the second (the window is lower than a page).
    QVERIFY(area->pageRect(0).bottom() >= area->viewport()->height());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(area->firstVisiblePage(), 0);
    QVERIFY(area->pageRect(0).top() < 0);
    // At most 10 presses so a broken paging cannot loop forever; it stops once the first page's
    // bottom fits in the viewport.
    for (int presses = 0; presses < 10 && area->pageRect(0).bottom() >= area->viewport()->height(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(area->firstVisiblePage(), 0);
    // The first page's last pixel row sits exactly on the viewport's last row, so nothing of page
    // 0 was skipped.
    QCOMPARE(area->pageRect(0).bottom() + 1, area->viewport()->height());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    // Only once page 0 has been shown to its end does PgDn move to page 1, aligned to the top.
    QCOMPARE(area->firstVisiblePage(), 1);
    QCOMPARE(area->pageRect(1).top(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QCOMPARE(area->firstVisiblePage(), 0);
}

void TestReportController::buildErrorIsReported()
{
    // A good report first, so that the failed one has old pages to leave behind.
    const FakeTable basic = basicTable(40);
    // A table that lacks the columns the report reads.
    FakeTable narrow(10);
    // A single row is enough to make the report read past the table's ten columns.
    narrow.addRow(u"n"_s);
    QVERIFY(built(basic, m_noRows, TableKind::Basic));
    ReportPreview *preview = m_controller->preview();
    QCOMPARE(preview->area()->pageCount(), 2);

    // The error leaves the command as the main window's handlers meet it.
    errorsink::guarded([&] { showReport(narrow, m_noRows, TableKind::Basic); });
    QCOMPARE(m_finished->size(), 2);
    // The failed build is the second one and reports false.
    QCOMPARE(m_finished->at(1).at(0).toBool(), false);
    QCOMPARE(m_errors, QStringList{u"Cell (11, 0) out of bounds."_s});
    QVERIFY(!m_controller->isBuilding());
    QCOMPARE(m_controller->preview(), preview);
    // The preview stays open but its old two pages are cleared, not left showing.
    QCOMPARE(preview->area()->pageCount(), 0);
    QCOMPARE(preview->findChild<QLabel *>(u"statusLabel"_s)->text(), u"Страниц: 0"_s);
    // Printing is enabled again, as with any finished build, even though there are no pages.
    QVERIFY(preview->findChild<QAction *>(u"printAction"_s)->isEnabled());
}

void TestReportController::exportFlow_data()
{
    QTest::addColumn<bool>("csv");
    // A name without a suffix is expected to get the dialog's default extension.
    QTest::addColumn<QString>("answer");     // typed in the dialog; empty cancels
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("opens");        // the writer can create the file
    QTest::addColumn<bool>("writerResult"); // and write it whole
    // Compared with a path in the test's own folder; an empty value means the writer must not be
    // called at all.
    QTest::addColumn<QString>("written");    // file the writer gets; empty: not called
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QStringList failed{u"Ошибка сохранения файла!"_s};
    QTest::newRow("cancel") << false << QString() << false << false << true << true << QString() << none;
    QTest::newRow("new file") << false << u"out.pdf"_s << false << false << true << true << u"out.pdf"_s << none;
    QTest::newRow("exists, No") << false << u"out.pdf"_s << true << false << true << true << QString() << none;
    QTest::newRow("exists, Yes") << false << u"out.pdf"_s << true << true << true << true << u"out.pdf"_s << none;
    QTest::newRow("no extension gets pdf")
        << false << u"report"_s << true << true << true << true << u"report.pdf"_s << none;
    QTest::newRow("no extension gets csv")
        << true << u"report"_s << false << false << true << true << u"report.csv"_s << none;
    QTest::newRow("writer fails") << false << u"out.pdf"_s << false << false << true << false << u"out.pdf"_s << failed;
    QTest::newRow("csv writer fails") << true << u"out.csv"_s << false << false << true << false << u"out.csv"_s << failed;
    // The writer is called but its output cannot be opened, so nothing is built and the error box
    // appears.
    QTest::newRow("file cannot be created")
        << true << u"out.csv"_s << false << false << false << true << u"out.csv"_s << failed;
}

void TestReportController::exportFlow()
{
    QFETCH(bool, csv);
    QFETCH(QString, answer);
    QFETCH(bool, fileExists);
    QFETCH(bool, replace);
    QFETCH(bool, opens);
    QFETCH(bool, writerResult);
    QFETCH(QString, written);
    QFETCH(QStringList, messages);

    // A folder of its own per row, so the only existing file is the one this row creates.
    QTemporaryDir dir;
    const QString extension = csv ? u"csv"_s : u"pdf"_s;
    // Mirrors the extension rule so the pre-existing file and the confirmation text use the final
    // name: report becomes report.pdf or report.csv.
    const QString target = QFileInfo(answer).suffix().isEmpty() ? answer + u'.' + extension : answer;
    if (fileExists) {
        QFile existing(dir.filePath(target));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    // An empty answer cancels the dialog; otherwise the answer as typed, still without the
    // extension, becomes a path in this folder.
    m_platform->dialogs.fileAnswers.enqueue(answer.isEmpty() ? QString() : dir.filePath(answer));
    // Always queued, but only read when the target exists.
    m_platform->dialogs.confirmAnswers.enqueue(replace);
    m_unopenable = !opens;
    m_writerResult = writerResult;

    const FakeTable basic = basicTable(2);
    m_tables.emplace(ReportTables{basic, m_noRows, TableKind::Basic});
    if (csv)
        m_controller->exportCsv();
    else
        m_controller->exportPdf();

    if (fileExists) {
        QCOMPARE(m_platform->dialogs.confirmations(),
                 QStringList{u"Файл "_s + QDir::toNativeSeparators(dir.filePath(target)) + u" существует! Перезаписать?"_s});
    } else {
        QVERIFY(m_platform->dialogs.confirmations().isEmpty());
    }
    QCOMPARE(m_platform->dialogs.messages(), messages);
    if (written.isEmpty()) {
        QVERIFY(m_writes.empty());
        // Cancelling or declining the overwrite stops the export before any build.
        QCOMPARE(m_controller->preparedReport().pageCount(), 0); // nothing built either
    } else {
        QCOMPARE(m_writes.size(), size_t(1));
        const OutputLog &call = m_writes.front();
        QCOMPARE(call.fileName, dir.filePath(written));
        // An output that could not be opened never finishes.
        QCOMPARE(call.finished, opens);
        // A file that cannot be created gets nothing built for it.
        QCOMPARE(call.report.pages.size(), size_t(opens ? 1 : 0));
        // Only the CSV carries the readings.
        QStringList readings;
        // Builds the expected readings for the two rows: ;4120 followed by the cells of columns 24
        // to 37, as ;r0c24 through ;r0c37; PDF or an unopenable file expects none.
        for (int row = 0; csv && opens && row < 2; ++row) {
            QString text = u";4120"_s;
            for (int column = 24; column <= 37; ++column)
                text += u";r%1c%2"_s.arg(row).arg(column);
            readings << text;
        }
        QCOMPARE(texts(call.report, u"Memo42"), readings);
        // No window shows the pages: each went to the output and none stayed behind.
        QCOMPARE(m_controller->preparedReport().pageCount(), 0);
    }
    QVERIFY(!m_controller->preview()); // exports open no window
    // Each export leaves the readings memo visible exactly when it was a CSV, so the last export's
    // kind sets the template.
    QCOMPARE(m_controller->frxReport1().findMemo(u"Memo42")->visible, csv);
    // The date memo is filled by the export too, from the fixed clock.
    QCOMPARE(m_controller->frxReport1().findMemo(u"Memo40")->text, u"09.12.2026"_s);
}

void TestReportController::exportRefreshesTheOpenPreview_data()
{
    QTest::addColumn<bool>("created"); // the file could be created

    QTest::newRow("file written") << true;
    QTest::newRow("file cannot be created") << false;
}

// An open preview shows what an export builds, also when the file cannot be written.
void TestReportController::exportRefreshesTheOpenPreview()
{
    QFETCH(bool, created);

    const FakeTable basic = basicTable(40);
    const FakeTable individual = individualTable(3);
    QVERIFY(built(basic, individual, TableKind::Basic));
    ReportPreview *preview = m_controller->preview();
    // 40 basic rows give two pages before the export.
    QCOMPARE(preview->area()->pageCount(), 2);

    m_unopenable = !created;
    // The individual table is active for the export, so the preview must switch from the basic
    // pages to the individual ones.
    const int writes = exportCsv(basic, individual, TableKind::Individual, m_dir.filePath(u"ind.csv"_s));
    // An unopenable file gives no finished write, yet the preview is still refreshed below.
    QCOMPARE(writes, created ? 1 : 0);
    QCOMPARE(m_platform->dialogs.messages(),
             created ? QStringList() : QStringList{u"Ошибка сохранения файла!"_s});
    QCOMPARE(m_controller->preview(), preview);
    QCOMPARE(preview->area()->pageCount(), 1);
    QCOMPARE(preview->findChild<QLabel *>(u"statusLabel"_s)->text(), u"Страниц: 1"_s);
    // The CSV build keeps the readings, three entries for three rows, and the preview shows them.
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo42").size(), 3);
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo1"), (QStringList{u"i0c0"_s, u"i1c0"_s, u"i2c0"_s}));
}

void TestReportController::exportDuringAPreviewBuild()
{
    const FakeTable basic = basicTable(3000);
    const FakeTable individual = individualTable(3);
    // Slices of 50 keep the 3000-row preview build running when the export begins.
    m_controller->setSliceRecords(50);
    showReport(basic, individual, TableKind::Basic);
    // Precondition: the export is called while the preview build is still going.
    QVERIFY(m_controller->isBuilding());

    QCOMPARE(exportCsv(basic, individual, TableKind::Individual, m_dir.filePath(u"during.csv"_s)), 1);
    // The preview's build ran to its end before the export prepared its own.
    QCOMPARE(m_finished->size(), 2);
    // The first signal, from the preview build, reports success, so the export let it finish
    // rather than ending it.
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QCOMPARE(m_finished->at(1).at(0).toBool(), true);
    QVERIFY(!m_controller->isBuilding());
    QCOMPARE(texts(m_controller->preparedReport(), u"Memo1"), (QStringList{u"i0c0"_s, u"i1c0"_s, u"i2c0"_s}));
    // The preview keeps its window and shows the export's one page of individual rows.
    QCOMPARE(m_controller->preview()->area()->pageCount(), 1);
}

void TestReportController::failedBuildWritesNothing()
{
    // The readings columns are missing, so the CSV build cannot read them.
    FakeTable narrow(22);
    narrow.addRow(u"n"_s);
    // The exception leaves exportCsv, so its return value is unused; guarded routes the error to
    // the test's handler.
    errorsink::guarded([&] { exportCsv(narrow, m_noRows, TableKind::Basic, m_dir.filePath(u"never.csv"_s)); });
    QVERIFY(m_writes.empty());
    // The rows are read before the file is asked for: no dialog, no build.
    QVERIFY(m_platform->dialogs.shown.isEmpty());
    // Nothing was built, so no buildFinished was emitted.
    QVERIFY(m_finished->isEmpty());
    QVERIFY(!m_controller->isBuilding());
    QCOMPARE(m_errors, QStringList{u"Cell (23, 0) out of bounds."_s});
    QVERIFY(m_platform->dialogs.messages().isEmpty());
    // No file was created under the name the queued answer held.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"never.csv"_s)));
}

// The export shows its own small progress window while it builds and writes, and closes it.
void TestReportController::exportShowsItsProgressWindow()
{
    const FakeTable basic = basicTable(120);
    m_tables.emplace(ReportTables{basic, m_noRows, TableKind::Basic});
    m_platform->dialogs.fileAnswers.enqueue(m_dir.filePath(u"progress.pdf"_s));
    // Local list captured by reference in m_onFinish, which runs inside exportPdf, so it is filled
    // before the call returns.
    QStringList seen; // each progress window open as the file is finished: text, shown, modality, maximum
    m_onFinish = [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Any top-level ProgressWindow found at finishing time is recorded, so a second one
            // would show up as a second entry.
            if (const auto *progress = qobject_cast<ProgressWindow *>(window)) {
                seen << u"%1, %2, %3, %4"_s.arg(progress->findChild<QLabel *>()->text(),
                                                 progress->isVisible() ? u"shown"_s : u"hidden"_s,
                                                 progress->isModal() ? u"modal"_s : u"modeless"_s,
                                                 QString::number(progress->findChild<QProgressBar *>()->maximum()));
            }
        }
    };
    m_controller->exportPdf();
    // The build counted its records on it.
    QCOMPARE(seen, QStringList{u"Экспорт в PDF, shown, modeless, 120"_s});
    QCOMPARE(finishedWrites(), 1);
    // After the export no ProgressWindow remains among the top-level widgets, so it was destroyed,
    // not merely hidden.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressWindow *>(window));
}

// Builds a QApplication, which the preview windows and dialogs need, and runs each test slot with
// init and cleanup around it.
QTEST_MAIN(TestReportController)
#include "tst_reportcontroller.moc"
