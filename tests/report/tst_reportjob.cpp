// The one build every report command runs: its pages kept for a window and made as they are
// read, handed to a file's output as each closes, its rows read in place or copied first.

#include "recordingoutput.h"
#include "reportfixture.h"

#include "csv/csvwriter.h"
#include "platform/apperror.h"
#include "platform/codepages.h"
#include "platform/progress.h"
#include "report/reportjob.h"
#include "tables/tabledefinition.h"
#include "tests/support/progressrecorder.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A table of rows whose readings stop at different columns, as measurements do.
FakeTable tableOf(TableKind kind, int rows)
{
    FakeTable table(kind);
    const int firstReading = definitionOf(kind).firstReadingColumn;
    for (int r = 0; r < rows; ++r) {
        QList<std::pair<int, QString>> cells{{0, QString::number(r + 1)}};
        for (int i = 0; i < TableDefinition::readingColumnCount; ++i)
            cells.append({firstReading + i, i <= r % 15 ? QString::number(4100 + r + i) : QString()});
        table.addRow(u"r%1"_s.arg(r), cells);
    }
    return table;
}

// Pages compared box for box: the memo each comes from, where it stands and what it says.
// They are read last page first, so that no page made on demand can stand in for another.
void comparePages(const PageSource &got, const PageSource &expected)
{
    QCOMPARE(got.pageCount(), expected.pageCount());
    for (int p = got.pageCount() - 1; p >= 0; --p) {
        const PreparedPage &a = got.page(p);
        const PreparedPage &b = expected.page(p);
        QCOMPARE(a.boxes().size(), b.boxes().size());
        for (std::size_t i = 0; i < a.boxes().size(); ++i) {
            const PreparedBox &x = a.boxes()[i];
            const PreparedBox &y = b.boxes()[i];
            QCOMPARE(a.style(x).name, b.style(y).name);
            QCOMPARE(x.leftPx, y.leftPx);
            QCOMPARE(x.topPx, y.topPx);
            QCOMPARE(x.widthPx, y.widthPx);
            QCOMPARE(x.heightPx, y.heightPx);
            QCOMPARE(a.text(x).toString(), b.text(y).toString());
        }
    }
}

// The record numbers (column 0, "Memo1") of a page's data lines.
QStringList numbers(const PreparedPage &page)
{
    QStringList result;
    for (const PreparedBox &box : page.boxes()) {
        if (page.style(box).name == u"Memo1")
            result << page.text(box).toString();
    }
    return result;
}

QStringList numbersFrom(int first, int last)
{
    QStringList result;
    for (int n = first; n <= last; ++n)
        result << QString::number(n);
    return result;
}

} // namespace

Q_DECLARE_METATYPE(TableKind)

class TestReportJob : public QObject
{
    Q_OBJECT

private slots:
    void streamKeepsThePagesItWrote_data();
    void streamKeepsThePagesItWrote();
    void copyCountsItsRows();
    void keptPagesGrowWithTheBuild();
    void keptPagesOutliveTheNextPreparation();
    void pageOutsideTheReportRaises_data();
    void pageOutsideTheReportRaises();
    void unopenableOutputBuildsNothing();
    void failingOutputIsReported();
    void missingColumnRaisesBeforeBuilding();
    void buildErrorLeavesNoFile();
};

void TestReportJob::streamKeepsThePagesItWrote_data()
{
    QTest::addColumn<TableKind>("kind");
    QTest::addColumn<bool>("showReadings");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("copied"); // the rows copied before the build, as the window does
    QTest::newRow("basic, CSV, three pages") << TableKind::Basic << true << 90 << true;
    QTest::newRow("basic, CSV, read in place") << TableKind::Basic << true << 90 << false;
    QTest::newRow("basic, PDF, three pages") << TableKind::Basic << false << 90 << true;
    QTest::newRow("individual, first page full") << TableKind::Individual << true << 34 << false;
    QTest::newRow("individual, one line on page 2") << TableKind::Individual << false << 35 << true;
    QTest::newRow("last page exactly full") << TableKind::Basic << false << 34 + 38 * 13 << false;
    QTest::newRow("no rows: title only") << TableKind::Basic << true << 0 << false;
}

// What an export writes is what the preview then shows: the pages handed to the file and the
// pages the job keeps, made again from its rows, are the same box for box.
void TestReportJob::streamKeepsThePagesItWrote()
{
    QFETCH(TableKind, kind);
    QFETCH(bool, showReadings);
    QFETCH(int, rows);
    QFETCH(bool, copied);
    const FakeTable table = tableOf(kind, rows);

    ReportJob job;
    job.prepare(table, kind, showReadings, u"09.12.2026"_s);
    if (copied)
        job.copyRows();
    OutputLog log;
    ProgressRecorder progress;
    QVERIFY(job.stream(std::make_unique<RecordingOutput>(log), progress));

    QVERIFY(log.opened);
    QVERIFY(log.finished);
    QCOMPARE(int(log.report.pages.size()), rows <= 34 ? 1 : 1 + (rows - 34 + 37) / 38);
    comparePages(job.pages(), log.report);
    QVERIFY(!job.isBuilding());
    QCOMPARE(progress.maxima, QList<int>{rows});
    QCOMPARE(progress.values.last(), rows);
}

// A window repaints while a large table is copied, from the progress the copy reports.
void TestReportJob::copyCountsItsRows()
{
    const int rows = 5000;
    FakeTable table = tableOf(TableKind::Basic, rows);
    ProgressRecorder progress;
    ReportJob job;
    job.prepare(table, TableKind::Basic, true, u"09.12.2026"_s);
    job.copyRows(&progress);
    QCOMPARE(progress.maxima, QList<int>{rows});
    QVERIFY(!progress.values.isEmpty());
    QVERIFY2(progress.values.last() > 0 && progress.values.last() < rows,
             qPrintable(QString::number(progress.values.last())));
    // The build reads the copy: the table may change meanwhile.
    table.setCell(0, 0, u"changed"_s);
    table.removeRow(rows - 1);
    job.start();
    NullProgress quiet;
    job.runToEnd(quiet);
    QCOMPARE(numbers(job.pages().page(0)).first(), u"1"_s);
    QCOMPARE(numbers(job.pages().page(job.pages().pageCount() - 1)).last(), QString::number(rows));
}

// A page read while the build fills it holds the lines laid out so far, and more once more are.
void TestReportJob::keptPagesGrowWithTheBuild()
{
    const FakeTable table = tableOf(TableKind::Basic, 50);
    ReportJob job;
    job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
    job.start();
    const PageSource &pages = job.pages();
    QCOMPARE(pages.pageCount(), 1);
    QCOMPARE(pages.page(0).boxes().size(), std::size_t(2 + 19)); // title and header
    QVERIFY(!job.step(10));
    QCOMPARE(numbers(pages.page(0)), numbersFrom(1, 10));
    QVERIFY(!job.step(30));
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(numbers(pages.page(1)), numbersFrom(35, 40));
    QCOMPARE(numbers(pages.page(0)), numbersFrom(1, 34));
    QVERIFY(job.step(10));
    QCOMPARE(numbers(pages.page(1)), numbersFrom(35, 50));
}

// The pages of a build are made from its own rows and layout: the next preparation (an export
// asking for its file while the preview shows them) leaves them as they are.
void TestReportJob::keptPagesOutliveTheNextPreparation()
{
    const FakeTable table = tableOf(TableKind::Basic, 40);
    ReportJob job;
    job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
    job.start();
    NullProgress progress;
    job.runToEnd(progress);
    job.abandon();
    {
        const FakeTable other = tableOf(TableKind::Individual, 3);
        job.prepare(other, TableKind::Individual, true, u"10.12.2026"_s);
    }
    const PageSource &pages = job.pages();
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(numbers(pages.page(1)), numbersFrom(35, 40));
    const PreparedPage &first = pages.page(0);
    QCOMPARE(numbers(first), numbersFrom(1, 34));
    for (const PreparedBox &box : first.boxes()) {
        QVERIFY(first.style(box).name != u"Memo42");
        if (first.style(box).name == u"Memo40")
            QCOMPARE(first.text(box).toString(), u"09.12.2026"_s);
    }
}

void TestReportJob::pageOutsideTheReportRaises_data()
{
    QTest::addColumn<int>("rows"); // -1: nothing built
    QTest::addColumn<int>("index");
    QTest::newRow("nothing built") << -1 << 0;
    QTest::newRow("before the first") << 40 << -1;
    QTest::newRow("after the last") << 40 << 2;
}

void TestReportJob::pageOutsideTheReportRaises()
{
    QFETCH(int, rows);
    QFETCH(int, index);
    const FakeTable table = tableOf(TableKind::Basic, qMax(rows, 0));
    ReportJob job;
    if (rows >= 0) {
        job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
        job.start();
        NullProgress progress;
        job.runToEnd(progress);
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, job.pages().page(index));
}

// A file that cannot be created is known before anything is built, and the pages a window
// shows stay as they are.
void TestReportJob::unopenableOutputBuildsNothing()
{
    const FakeTable table = tableOf(TableKind::Basic, 50);
    ReportJob job;
    job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
    job.start();
    NullProgress quiet;
    job.runToEnd(quiet);
    job.abandon();
    OutputLog log;
    ProgressRecorder progress;
    QVERIFY(!job.stream(std::make_unique<UnopenableOutput>(log), progress));
    QVERIFY(log.report.pages.empty());
    QVERIFY(!log.finished);
    QVERIFY(progress.maxima.isEmpty());
    QVERIFY(!job.isBuilding());
    QCOMPARE(job.pages().pageCount(), 2);
    QCOMPARE(numbers(job.pages().page(1)), numbersFrom(35, 50));
}

void TestReportJob::failingOutputIsReported()
{
    const FakeTable table = tableOf(TableKind::Basic, 50);
    ReportJob job;
    job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
    OutputLog log;
    NullProgress progress;
    QVERIFY(!job.stream(std::make_unique<RecordingOutput>(log, false), progress));
    QCOMPARE(log.report.pages.size(), std::size_t(2)); // every page was offered before the failure showed
}

void TestReportJob::missingColumnRaisesBeforeBuilding()
{
    FakeTable narrow(10);
    narrow.addRow(u"r"_s);
    ReportJob job;
    QVERIFY_THROWS_EXCEPTION(AppError, job.prepare(narrow, TableKind::Basic, false, u"09.12.2026"_s));
    QVERIFY(!job.isBuilding());
}

// A table read in place that loses rows while the report is built fails the build where the
// first missing row is read: the error reaches the caller, the file being written is not left
// behind and the old one stays.
void TestReportJob::buildErrorLeavesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(u"report.csv"_s);
    QVERIFY(testfiles::put(fileName, "old"));
    FakeTable table = tableOf(TableKind::Basic, 200);
    ReportJob job;
    job.prepare(table, TableKind::Basic, true, u"09.12.2026"_s);
    while (table.rowCount() > 100)
        table.removeRow(table.rowCount() - 1);
    const std::unique_ptr<AnsiCodePage> ansi = makeCodePage(1251);
    NullProgress progress;
    bool written = true;
    try {
        written = job.stream(std::make_unique<CsvOutput>(fileName, *ansi), progress);
    } catch (const AppError &error) {
        QCOMPARE(error.userText(), u"Cell (0, 100) out of bounds."_s);
        written = false;
    }
    QVERIFY(!written);
    QVERIFY(!job.isBuilding());
    QCOMPARE(testfiles::contents(fileName), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"report.csv"_s});
}

QTEST_GUILESS_MAIN(TestReportJob)
#include "tst_reportjob.moc"
