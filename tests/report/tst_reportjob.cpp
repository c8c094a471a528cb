// The one build every report command runs: pages kept for a window and made as they are read,
// or printed and handed to an output one by one and not kept, with the same boxes either way.

#include "recordingoutput.h"
#include "reportfixture.h"

#include "platform/apperror.h"
#include "platform/progress.h"
#include "report/reportjob.h"
#include "tables/tabledefinition.h"

#include <QTest>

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

class CountingProgress final : public Progress
{
public:
    void setMaximum(int value) override { maximum = value; }
    void setValue(int value) override { last = value; }
    int maximum = -1;
    int last = -1;
};

class UnopenableOutput final : public ReportOutput
{
public:
    explicit UnopenableOutput(int &pages) : m_pages(pages) {}
    bool open() override { return false; }
    void addPage(const PreparedPage &) override { ++m_pages; }
    bool finish() override { return true; }

private:
    int &m_pages;
};

} // namespace

Q_DECLARE_METATYPE(TableKind)

class TestReportJob : public QObject
{
    Q_OBJECT

private slots:
    void streamedPagesAreTheKeptPages_data();
    void streamedPagesAreTheKeptPages();
    void copyCountsItsRows_data();
    void copyCountsItsRows();
    void keptPagesGrowWithTheBuild();
    void keptPagesOutliveTheNextPreparation();
    void pageOutsideTheReportRaises_data();
    void pageOutsideTheReportRaises();
    void unopenableOutputBuildsNothing();
    void failingOutputIsReported();
    void missingColumnRaisesBeforeBuilding_data();
    void missingColumnRaisesBeforeBuilding();
};

void TestReportJob::streamedPagesAreTheKeptPages_data()
{
    QTest::addColumn<TableKind>("kind");
    QTest::addColumn<bool>("showReadings");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("borrowed"); // the streamed build reads the table where it is
    QTest::newRow("basic, CSV, three pages") << TableKind::Basic << true << 90 << false;
    QTest::newRow("basic, CSV, borrowed") << TableKind::Basic << true << 90 << true;
    QTest::newRow("basic, PDF, three pages") << TableKind::Basic << false << 90 << false;
    QTest::newRow("individual, first page full") << TableKind::Individual << true << 34 << true;
    QTest::newRow("individual, one line on page 2") << TableKind::Individual << false << 35 << false;
    QTest::newRow("last page exactly full") << TableKind::Basic << false << 34 + 38 * 13 << true;
    QTest::newRow("no rows: title only") << TableKind::Basic << true << 0 << true;
}

void TestReportJob::streamedPagesAreTheKeptPages()
{
    QFETCH(TableKind, kind);
    QFETCH(bool, showReadings);
    QFETCH(int, rows);
    QFETCH(bool, borrowed);
    const FakeTable table = tableOf(kind, rows);

    ReportJob kept;
    kept.prepare(table, kind, showReadings, u"09.12.2026"_s);
    kept.start();
    NullProgress quiet;
    kept.runToEnd(quiet);

    ReportJob streamed;
    streamed.prepare(table, kind, showReadings, u"09.12.2026"_s,
                     borrowed ? ReportJob::Rows::Borrowed : ReportJob::Rows::Copied);
    OutputLog log;
    CountingProgress progress;
    QVERIFY(streamed.stream(std::make_unique<RecordingOutput>(log), progress));

    QVERIFY(log.opened);
    QVERIFY(log.finished);
    comparePages(log.report, kept.pages());
    QCOMPARE(streamed.pages().pageCount(), 0); // nothing stays behind once written
    QVERIFY(!streamed.isBuilding());
    QCOMPARE(progress.maximum, rows);
    QCOMPARE(progress.last, rows);
}

void TestReportJob::copyCountsItsRows_data()
{
    QTest::addColumn<bool>("borrowed");
    QTest::newRow("large copy") << false;
    QTest::newRow("borrowed: nothing to copy") << true;
}

// A window repaints while a large table is copied, from the progress the copy reports.
void TestReportJob::copyCountsItsRows()
{
    QFETCH(bool, borrowed);
    const int rows = 5000;
    const FakeTable table = tableOf(TableKind::Basic, rows);
    CountingProgress progress;
    ReportJob job;
    job.prepare(table, TableKind::Basic, true, u"09.12.2026"_s,
                borrowed ? ReportJob::Rows::Borrowed : ReportJob::Rows::Copied, &progress);
    QCOMPARE(progress.maximum, borrowed ? -1 : rows);
    if (borrowed)
        QCOMPARE(progress.last, -1);
    else
        QVERIFY2(progress.last > 0 && progress.last < rows, qPrintable(QString::number(progress.last)));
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
        job.prepare(other, TableKind::Individual, true, u"10.12.2026"_s, ReportJob::Rows::Borrowed);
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

void TestReportJob::unopenableOutputBuildsNothing()
{
    const FakeTable table = tableOf(TableKind::Basic, 50);
    ReportJob job;
    job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
    int pages = 0;
    CountingProgress progress;
    QVERIFY(!job.stream(std::make_unique<UnopenableOutput>(pages), progress));
    QCOMPARE(pages, 0);
    QCOMPARE(progress.maximum, -1);
    QVERIFY(!job.isBuilding());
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

void TestReportJob::missingColumnRaisesBeforeBuilding_data()
{
    QTest::addColumn<bool>("borrowed");
    QTest::newRow("copied") << false;
    QTest::newRow("borrowed") << true;
}

void TestReportJob::missingColumnRaisesBeforeBuilding()
{
    QFETCH(bool, borrowed);
    FakeTable narrow(10);
    narrow.addRow(u"r"_s);
    ReportJob job;
    QVERIFY_THROWS_EXCEPTION(AppError, job.prepare(narrow, TableKind::Basic, false, u"09.12.2026"_s,
                                                   borrowed ? ReportJob::Rows::Borrowed : ReportJob::Rows::Copied));
    QVERIFY(!job.isBuilding());
}

QTEST_GUILESS_MAIN(TestReportJob)
#include "tst_reportjob.moc"
