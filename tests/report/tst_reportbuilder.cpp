// Pages of the report: where the bands stand, how many lines a page holds, and when each page goes to a file.

#include "reportfixture.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Pixels per millimetre at 96 pixels per inch, about 96 / 25.4.
constexpr double kMm = 3.77953;

// One build of the basic table with n rows, as the preview command prepares it.
struct Build : BuiltReport
{
    Build(int n, bool showReadings, int sliceRecords = 1000)
        : BuiltReport(basicTable(n), showReadings, sliceRecords)
    {
    }
};

// nth is decremented only when the name matches, so it counts matching boxes from 0; nullptr comes
// back when fewer than nth + 1 boxes match.
const PreparedBox *find(const PreparedPage &page, QStringView memo, int nth = 0)
{
    for (const PreparedBox &b : page.boxes()) {
        if (page.style(b).name == memo && nth-- == 0)
            return &b;
    }
    return nullptr;
}

QString textOf(const PreparedPage &page, QStringView memo, int nth = 0)
{
    // The box is dereferenced unchecked, so a missing memo crashes the test instead of failing it.
    return page.text(*find(page, memo, nth)).toString();
}

int count(const PreparedPage &page, QStringView memo)
{
    int n = 0;
    for (const PreparedBox &b : page.boxes())
        n += page.style(b).name == memo;
    return n;
}

} // namespace

class TestReportBuilder : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndLines_data();
    void pagesAndLines();
    void bandTopsOnTheFirstPage();
    void laterPagesStartAtTheTop();
    void titleOnlyWithoutRecords();
    void readingsMemoOnlyWhenVisible_data();
    void readingsMemoOnlyWhenVisible();
    void boxesFollowStoredOrder();
    void sliceSizeDoesNotChangeTheResult();
    void pagesGoToTheOutputAsTheyClose_data();
    void pagesGoToTheOutputAsTheyClose();
};

void TestReportBuilder::pagesAndLines_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("linesPerPage");

    // Page 1 holds 34 lines below the title and header; every later page holds 38.
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("34 fill page 1") << 34 << QList<int>{34};
    QTest::newRow("35th starts page 2") << 35 << QList<int>{34, 1};
    QTest::newRow("72 fill page 2") << 72 << QList<int>{34, 38};
    QTest::newRow("73rd starts page 3") << 73 << QList<int>{34, 38, 1};
}

void TestReportBuilder::pagesAndLines()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, linesPerPage);

    const Build b(rows, false);
    QList<int> got;
    // Each data line has one Memo1 box, so its count is the number of lines on the page.
    for (const PreparedPage &p : b.report.pages)
        got << count(p, u"Memo1");
    QCOMPARE(got, linesPerPage);

    // Records run on across pages in order, and only page 1 has title and header.
    int record = 0;
    for (size_t p = 0; p < b.report.pages.size(); ++p) {
        const PreparedPage &page = b.report.pages[p];
        // Memo38 is the title and Memo20 belongs to the header; each appears once on page 1 and
        // never later.
        QCOMPARE(count(page, u"Memo38"), p == 0 ? 1 : 0);
        QCOMPARE(count(page, u"Memo20"), p == 0 ? 1 : 0);
        for (int i = 0; i < linesPerPage[int(p)]; ++i)
            QCOMPARE(textOf(page, u"Memo1", i), u"r%1c0"_s.arg(record++));
    }
    // Every record was met exactly once, in order.
    QCOMPARE(record, rows);
}

void TestReportBuilder::bandTopsOnTheFirstPage()
{
    const Build b(34, false);
    const PreparedPage &page = b.report.pages.front();
    // The title and the date both sit at the very top of page 1.
    QCOMPARE(find(page, u"Memo38")->topPx, 0.0);
    QCOMPARE(find(page, u"Memo40")->topPx, 0.0);
    QCOMPARE(textOf(page, u"Memo40"), u"09.12.2026"_s);
    QVERIFY(qAbs(find(page, u"Memo20")->topPx - 9.0 * kMm) < 1e-9);
    QVERIFY(qAbs(find(page, u"Memo32")->topPx - 9.0 * kMm) < 1e-9);
    for (int k = 0; k < 34; ++k) {
        const PreparedBox *box = find(page, u"Memo41", k);
        QVERIFY(qAbs(box->topPx - (18.0 + 5.0 * k) * kMm) < 1e-9);
        QCOMPARE(textOf(page, u"Memo41", k), u"r%1c21"_s.arg(k));
        QVERIFY(qAbs(find(page, u"Memo7", k)->heightPx - 5.0 * kMm) < 1e-9);
    }
}

void TestReportBuilder::laterPagesStartAtTheTop()
{
    const Build b(73, false);
    const PreparedPage &page2 = b.report.pages[1];
    for (int k = 0; k < 38; ++k)
        QVERIFY(qAbs(find(page2, u"Memo1", k)->topPx - 5.0 * k * kMm) < 1e-9);
    // The last line ends on the bottom margin: 38 lines fill 190 mm exactly.
    const PreparedBox *last = find(page2, u"Memo1", 37);
    // 38 lines of 5 mm end at 190 mm; the looser tolerance allows for the sum of top and height.
    QVERIFY(qAbs(last->topPx + last->heightPx - 190.0 * kMm) < 1e-6);
    // Page 3 again starts at the top, with record r72.
    QCOMPARE(find(b.report.pages[2], u"Memo1")->topPx, 0.0);
    QCOMPARE(textOf(b.report.pages[2], u"Memo1"), u"r72c0"_s);
}

void TestReportBuilder::titleOnlyWithoutRecords()
{
    // Even with readings shown, an empty table gives one page with just the title and date, and no
    // header.
    const Build b(0, true);
    QCOMPARE(b.report.pages.size(), size_t(1));
    const PreparedPage &page = b.report.pages.front();
    QCOMPARE(page.boxes().size(), size_t(2));
    QCOMPARE(page.style(page.boxes()[0]).name, u"Memo38"_s);
    QCOMPARE(page.text(page.boxes()[0]).toString(), u"ЛИРАС-Д7"_s);
    QCOMPARE(page.style(page.boxes()[1]).name, u"Memo40"_s);
    QCOMPARE(page.text(page.boxes()[1]).toString(), u"09.12.2026"_s);
}

void TestReportBuilder::readingsMemoOnlyWhenVisible_data()
{
    QTest::addColumn<bool>("show");
    QTest::newRow("hidden for preview and PDF") << false;
    QTest::newRow("shown for CSV") << true;
}

void TestReportBuilder::readingsMemoOnlyWhenVisible()
{
    QFETCH(bool, show);
    const Build b(35, show);
    QCOMPARE(count(b.report.pages[0], u"Memo42"), show ? 34 : 0);
    QCOMPARE(count(b.report.pages[1], u"Memo42"), show ? 1 : 0);
    // 2 title boxes, 19 header memos and 19 memos per line, or 20 with readings: 701 boxes when
    // shown, 667 when hidden.
    QCOMPARE(b.report.pages[0].boxes().size(), size_t(2 + 19 + 34 * (show ? 20 : 19)));
    if (show) {
        const PreparedBox *readings = find(b.report.pages[1], u"Memo42");
        // The text begins with a separator, then 4120 from column 23, then columns 24 to 37.
        QCOMPARE(textOf(b.report.pages[1], u"Memo42"), u";4120;r34c24;r34c25;r34c26;r34c27;r34c28;r34c29;r34c30;r34c31;r34c32;"
                                 u"r34c33;r34c34;r34c35;r34c36;r34c37"_s);
        // The left edge is compared exactly, so any change to the readings memo's position fails
        // here.
        QCOMPARE(readings->leftPx, 1042.98485);
    }
}

void TestReportBuilder::boxesFollowStoredOrder()
{
    const Build b(1, true);
    QStringList names;
    const PreparedPage &page = b.report.pages.front();
    for (const PreparedBox &box : page.boxes())
        names << page.style(box).name;
    // Title and date first, then the header memos and then the data memos, each in the layout's
    // stored order.
    QStringList expected{u"Memo38"_s, u"Memo40"_s};
    const ReportLayout layout;
    for (const ReportMemo &m : layout.band(BandKind::Header).memos)
        expected << m.style.name;
    for (const ReportMemo &m : layout.band(BandKind::MasterData).memos)
        expected << m.style.name;
    QCOMPARE(names, expected);
    // Index 20 is the last of the 19 header memos that follow the two title boxes.
    QCOMPARE(names.at(20), u"Memo32"_s);
}

void TestReportBuilder::sliceSizeDoesNotChangeTheResult()
{
    // 80 records in one step against 12 steps of 7 (the last step takes 3) must give identical
    // pages.
    const Build whole(80, false, 1000);
    const Build sliced(80, false, 7);
    QCOMPARE(sliced.report.pages.size(), whole.report.pages.size());
    for (size_t p = 0; p < whole.report.pages.size(); ++p) {
        const PreparedPage &wholePage = whole.report.pages[p];
        const PreparedPage &slicedPage = sliced.report.pages[p];
        const auto &a = wholePage.boxes();
        const auto &c = slicedPage.boxes();
        QCOMPARE(c.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(slicedPage.text(c[i]).toString(), wholePage.text(a[i]).toString());
            // Tops are compared exactly: slicing must not change any arithmetic.
            QCOMPARE(c[i].topPx, a[i].topPx);
        }
    }
}

void TestReportBuilder::pagesGoToTheOutputAsTheyClose_data()
{
    QTest::addColumn<int>("built");   // records laid out, one step each
    QTest::addColumn<int>("handed");  // pages the output has been given by then

    // A full page is held until a record no longer fits on it.
    QTest::newRow("page 1 full, not closed") << 34 << 0;
    QTest::newRow("35th record closes page 1") << 35 << 1;
    QTest::newRow("page 2 full, not closed") << 72 << 1;
    // The 73rd record opens page 3 and hands over page 2; finishing the build then hands over page
    // 3.
    QTest::newRow("last record closes pages 2 and 3") << 73 << 3;
}

// A build that writes holds one page at a time: a page goes to the output as soon as the next
// line does not fit on it, and the last page once the last record is laid out.
void TestReportBuilder::pagesGoToTheOutputAsTheyClose()
{
    QFETCH(int, built);
    QFETCH(int, handed);

    const FakeTable table = basicTable(73);
    ReportLayout layout;
    UserDataSet dataSet;
    prepareReport(layout, dataSet, u"09.12.2026"_s, false, table.rowCount());
    ReportPages pages;
    OutputLog log;
    RecordingOutput output(log);
    ReportBuilder builder(layout, dataSet,
                          ValueResolver(std::make_shared<const ReportRows>(ReportRows::capture(table, TableKind::Basic, false))),
                          pages, &output);
    builder.start();
    for (int record = 0; record < built; ++record)
        QCOMPARE(builder.step(1), record + 1 == table.rowCount());
    QCOMPARE(int(log.report.pages.size()), handed);
    // The page count includes the page still open, which the output has not been given yet.
    QCOMPARE(pages.pageCount(), built <= 34 ? 1 : built <= 72 ? 2 : 3);
    // The pages handed over hold their records whole, in order.
    int record = 0;
    for (const PreparedPage &page : log.report.pages) {
        for (int i = 0; i < count(page, u"Memo1"); ++i)
            QCOMPARE(textOf(page, u"Memo1", i), u"r%1c0"_s.arg(record++));
    }
    // Once page 1 is handed over it holds 34 records; after the last step all 73 have gone to the
    // output.
    QCOMPARE(record, handed == 0 ? 0 : handed == 1 ? 34 : 73);
}

QTEST_APPLESS_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
