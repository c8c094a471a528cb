/*
 * Checks csv::PageGrid and its two helpers. mergeNearEdges collapses sorted edges that lie less
 * than half a pixel from their neighbour, keeping the largest of each chain. gridSpan maps a box's
 * start and size to the first cell and the number of cells between those merged edges. PageGrid
 * gathers the four edges of each box on a PreparedPage, merges them, and records for each cell the
 * index of the box covering it, a later box winning over an earlier one and kNoBox where none
 * lies. Boxes with a NaN or infinite coordinate add neither edges nor cells.
 */
#include "csv/csvpagegrid.h"

#include <QTest>

#include <vector>

using Edges = std::vector<double>;

class TestCsvPageGrid : public QObject
{
    Q_OBJECT

private slots:
    void mergesNearEdges_data();
    void mergesNearEdges();
    void spansCells_data();
    void spansCells();
    void placesBoxesOnTheGrid();
    void leavesOutBoxesWithoutFiniteGeometry();
    void edgesDoNotDependOnTheOrderOfBoxes();
};

void TestCsvPageGrid::mergesNearEdges_data()
{
    QTest::addColumn<Edges>("edges");
    QTest::addColumn<Edges>("expected");

    QTest::newRow("empty") << Edges{} << Edges{};
    QTest::newRow("one edge") << Edges{3} << Edges{3};
    QTest::newRow("far apart stay") << Edges{0, 37.7953, 117.16543} << Edges{0, 37.7953, 117.16543};
    // The gap is about 0.22 px, under half a pixel, so only the larger edge remains.
    QTest::newRow("pair keeps the larger") << Edges{959.78015, 960.00062} << Edges{960.00062};
    QTest::newRow("run collapses to its largest")
        << Edges{997.79592, 1042.92981, 1042.98485, 1043.15028, 1046.92981}
        << Edges{997.79592, 1043.15028, 1046.92981};
    // Each step is 0.4 px, so the chain keeps merging though its ends are 1.6 px apart: closeness
    // is judged against the neighbouring edge, not the first of the run.
    QTest::newRow("chain wider than half a pixel still collapses")
        << Edges{0, 0.4, 0.8, 1.2, 1.6} << Edges{1.6};
    // A gap of exactly 0.5 px does not merge; only a strictly smaller gap does.
    QTest::newRow("exactly half a pixel apart both stay") << Edges{10.25, 10.75} << Edges{10.25, 10.75};
    QTest::newRow("just under half a pixel merges") << Edges{10.25, 10.74} << Edges{10.74};
    QTest::newRow("several runs") << Edges{0, 0.3, 5, 5.25, 5.5, 9} << Edges{0.3, 5.5, 9};
}

void TestCsvPageGrid::mergesNearEdges()
{
    QFETCH(Edges, edges);
    QFETCH(Edges, expected);
    csv::mergeNearEdges(edges);
    QCOMPARE(edges, expected);
}

void TestCsvPageGrid::spansCells_data()
{
    QTest::addColumn<Edges>("edges");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");

    const Edges tens{0, 10, 20, 30};
    QTest::newRow("one cell") << tens << 10.0 << 10.0 << 1 << 1;
    QTest::newRow("two cells") << tens << 0.0 << 20.0 << 0 << 2;
    // The end at 10.2 lies past the edge at 10, so the span also takes the cell from 10 to 20.
    QTest::newRow("end just past an edge takes the next cell") << tens << 0.0 << 10.2 << 0 << 2;
    // An end beyond 30 stops at the last edge, giving the cells from 10 to 20 and from 20 to 30.
    QTest::newRow("never past the last edge") << tens << 10.0 << 500.0 << 1 << 2;
    // A zero or negative size gives no cells, yet the cell where the start lies is still reported.
    QTest::newRow("no extent") << tens << 20.0 << 0.0 << 2 << 0;
    QTest::newRow("negative extent") << tens << 20.0 << -5.0 << 2 << 0;
    // The start 959.78015 was merged into the edge 960.00062, so it maps to edge 0 and spans the
    // single cell up to 997.79592.
    QTest::newRow("start merged into a larger edge")
        << Edges{960.00062, 997.79592} << 959.78015 << 37.7953 << 0 << 1;
    // The end 997.57545 + 45.35436 = 1042.92981 was merged into 1043.15028, so the box ends on
    // edge 1 and takes one cell.
    QTest::newRow("end merged into a larger edge")
        << Edges{997.79592, 1043.15028} << 997.57545 << 45.35436 << 0 << 1;
}

void TestCsvPageGrid::spansCells()
{
    QFETCH(Edges, edges);
    QFETCH(double, start);
    QFETCH(double, size);
    QFETCH(int, first);
    QFETCH(int, count);
    const csv::GridSpan span = csv::gridSpan(edges, start, size);
    QCOMPARE(span.first, first);
    QCOMPARE(span.count, count);
}

namespace {

struct Rect
{
    double leftPx;
    double topPx;
    double widthPx;
    double heightPx;
};

// A page of empty boxes of one style at these places, in this order.
PreparedPage pageOf(std::initializer_list<Rect> rects)
{
    // Every box uses style 0 of a one-style table and empty text, so only the geometry differs
    // between boxes.
    PreparedPage page(std::make_shared<const StyleTable>(1));
    for (const Rect &r : rects)
        page.addBox(0, r.leftPx, r.topPx, r.widthPx, r.heightPx, QStringView());
    return page;
}

// The box index of every cell, row by row.
std::vector<std::vector<int>> cellsOf(const csv::PageGrid &grid)
{
    std::vector<std::vector<int>> rows;
    // A grid has one cell per edge on each axis, cell i starting at edge i, so the last row and
    // column lie past every box and read kNoBox.
    for (std::size_t y = 0; y < grid.yEdges().size(); ++y) {
        rows.emplace_back();
        for (std::size_t x = 0; x < grid.xEdges().size(); ++x)
            rows.back().push_back(grid.boxAt(int(x), int(y)));
    }
    return rows;
}

constexpr int no = csv::PageGrid::kNoBox;

} // namespace

void TestCsvPageGrid::placesBoxesOnTheGrid()
{
    const PreparedPage page = pageOf({
        {0, 0, 20, 10},    // 0
        {20, 0, 10, 10},   // 1
        {0, 10.3, 30, 5},  // 2: its top absorbs the bottom edge of the boxes above
        {20, 0, 10, 10},   // 3: over box 1, written later, so it owns the cell
        {30, 15.3, 0, 0},  // 4: no extent, no cell, yet its edges count
    });
    const csv::PageGrid grid(page);
    QCOMPARE(grid.xEdges(), (Edges{0, 20, 30}));
    // The bottom edge 10 of boxes 0, 1 and 3 lies 0.3 px above box 2's top and merges into 10.3;
    // box 2's bottom at 15 merges into box 4's 15.3 the same way.
    QCOMPARE(grid.yEdges(), (Edges{0, 10.3, 15.3}));
    // Box 2 covers both columns of the second row and box 3 hides box 1 in the first row.
    const std::vector<std::vector<int>> expected{{0, 3, no}, {2, 2, no}, {no, no, no}};
    QCOMPARE(cellsOf(grid), expected);
}

void TestCsvPageGrid::leavesOutBoxesWithoutFiniteGeometry()
{
    // The NaN left and the infinite height drop boxes 0 and 1 entirely, so only box 2's edges and
    // cell remain.
    const PreparedPage page = pageOf({{qQNaN(), 0, 10, 10}, {0, 0, 10, qInf()}, {0, 0, 10, 10}});
    const csv::PageGrid grid(page);
    QCOMPARE(grid.xEdges(), (Edges{0, 10}));
    QCOMPARE(grid.yEdges(), (Edges{0, 10}));
    const std::vector<std::vector<int>> expected{{2, no}, {no, no}};
    QCOMPARE(cellsOf(grid), expected);
}

void TestCsvPageGrid::edgesDoNotDependOnTheOrderOfBoxes()
{
    // Lines of boxes side by side, as a report page has them, then the same boxes backwards
    // and interleaved: every edge is found once, whatever came just before it.
    std::vector<Rect> rects;
    // Four rows of boxes 30, 12.5, 40 and 7 px wide put x edges at the running sums 0, 30, 42.5,
    // 82.5 and 89.5, and y edges every 18.9 px.
    for (int line = 0; line < 4; ++line) {
        double left = 0;
        for (const double width : {30.0, 12.5, 40.0, 7.0}) {
            rects.push_back({left, line * 18.9, width, 18.9});
            left += width;
        }
    }
    std::vector<Rect> backwards(rects.rbegin(), rects.rend());
    std::vector<Rect> interleaved;
    // Even-indexed boxes first, then odd ones, so neighbouring boxes are never added one after the
    // other.
    for (std::size_t i = 0; i < rects.size(); i += 2)
        interleaved.push_back(rects[i]);
    for (std::size_t i = 1; i < rects.size(); i += 2)
        interleaved.push_back(rects[i]);
    const Edges x{0, 30, 42.5, 82.5, 89.5};
    // The last two edges are written as products so they equal the tops that line * 18.9 gave
    // above.
    const Edges y{0, 18.9, 37.8, 18.9 * 3, 18.9 * 4};
    for (const std::vector<Rect> &order : {rects, backwards, interleaved}) {
        PreparedPage page(std::make_shared<const StyleTable>(1));
        for (const Rect &r : order)
            page.addBox(0, r.leftPx, r.topPx, r.widthPx, r.heightPx, QStringView());
        const csv::PageGrid grid(page);
        QCOMPARE(grid.xEdges(), x);
        QCOMPARE(grid.yEdges(), y);
    }
}

QTEST_APPLESS_MAIN(TestCsvPageGrid)
#include "tst_csvpagegrid.moc"
