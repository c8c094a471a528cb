// The one build every report command runs: pages kept for a window, or handed to an output one
// by one and not kept, with the same boxes either way.

#include "recordingoutput.h"
#include "reportfixture.h"

#include "platform/apperror.h"
#include "platform/progress.h"
#include "report/reportjob.h"
#include "tables/tabledefinition.h"

#include <QTest>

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
void comparePages(const PreparedReport &got, const PreparedReport &expected)
{
    QCOMPARE(got.pages.size(), expected.pages.size());
    for (std::size_t p = 0; p < got.pages.size(); ++p) {
        const PreparedPage &a = got.pages[p];
        const PreparedPage &b = expected.pages[p];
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
    QVERIFY(streamed.pages().pages.empty()); // nothing stays behind once written
    QVERIFY(!streamed.isBuilding());
    QCOMPARE(progress.maximum, rows);
    QCOMPARE(progress.last, rows);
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
