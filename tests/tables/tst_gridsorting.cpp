// Sorting a grid by a header click: the three sort kinds, stability, the kept direction of
// each column, and the current row, selection and anchor staying with their measurements.
#include "gridfixture.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace {

// Column indexes of the basic table used below.
constexpr int kNumber = 0;
// Column indexes below are model (logical) columns, not places on screen.
constexpr int kDate = 1;
constexpr int kWorks = 3;       // "Зав-сть", alphabetic
constexpr int kVelocity = 11;   // "V, м/с", numeric
// A column of the basic table that holds one reading per row; the later sort check treats it as
// hidden.
constexpr int kFirstReading = 23;

// Writes texts into rows 0 to texts.size() - 1 of one column; callers create those rows first.
void fillColumn(MeasurementGrid &grid, int column, const QStringList &texts)
{
    for (int row = 0; row < texts.size(); ++row)
        grid.tableModel().setCellText(column, row, texts[row]);
}

} // namespace

// Each private slot is one test; _data slots supply rows to their namesake.
class GridSortingTest : public QObject
{
    Q_OBJECT

private slots:
    void sortKinds_data();
    void sortKinds();
    void equalKeysKeepTheirOrder();
    void sortByColumnReachesTheStableSort();
    void directionsAreKeptPerColumn_data();
    void directionsAreKeptPerColumn();
    void rowsAndSelectionFollowTheirMeasurements();
    void selectionOfMostRowsFollowsItsMeasurements();
    void loadKeepsSortColumnAndDirection();
    void movedColumnIsStillAddressedByItsIndex();
};

// For each case, the texts are written top-down into one column, and ascending is the expected
// order after one header click.
void GridSortingTest::sortKinds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("ascending");

    // The text "x" is not a number and sorts as 0, ahead of 950 and 1000.
    QTest::newRow("numeric, non-number as 0") << kVelocity << QStringList{u"1000"_s, u"950"_s, u"x"_s}
                                              << QStringList{u"x"_s, u"950"_s, u"1000"_s};
    // A comma is read as the decimal separator, so 2,25 < 2,5 < 10.
    QTest::newRow("numeric, decimal comma")
        << kVelocity << QStringList{u"10"_s, u"2,5"_s, u"2,25"_s, u"-3"_s}
        << QStringList{u"-3"_s, u"2,25"_s, u"2,5"_s, u"10"_s};
    // The texts "1.5" sorts between -1 and 0,5, as a non-number would at 0.
    QTest::newRow("numeric, point is no separator here")
        << kVelocity << QStringList{u"1.5"_s, u"-1"_s, u"0,5"_s}
        << QStringList{u"-1"_s, u"1.5"_s, u"0,5"_s};
    // An alphabetic column compares text character by character, so "1" puts "10" before "9".
    QTest::newRow("alphabetic, 10 before 9") << kWorks << QStringList{u"9"_s, u"10"_s}
                                             << QStringList{u"10"_s, u"9"_s};
    // Ordinal comparison follows code points: Latin capitals, then Latin lowercase, then Cyrillic
    // capitals, then Cyrillic lowercase.
    QTest::newRow("alphabetic, ordinal case-sensitive")
        << kWorks << QStringList{u"б"_s, u"a"_s, u"Б"_s, u"B"_s, u"z"_s}
        << QStringList{u"B"_s, u"a"_s, u"z"_s, u"Б"_s, u"б"_s};
    // Text that is no date sorts first as the zero date and reads back as 30.12.1899; a date with
    // a time sorts after the same date without one.
    QTest::newRow("date with time and zero date")
        << kDate << QStringList{u"15.03.2019"_s, u"01.02.2019 10:00:00"_s, u"abc"_s, u"01.02.2019"_s}
        << QStringList{u"30.12.1899"_s, u"01.02.2019"_s, u"01.02.2019 10:00:00"_s, u"15.03.2019"_s};
    // Dates compare by year, then month, then day, not as strings, which would put "02.01.2020"
    // before "31.12.2019".
    QTest::newRow("date across years")
        << kDate << QStringList{u"02.01.2020"_s, u"31.12.2019"_s, u"01.01.2019"_s}
        << QStringList{u"01.01.2019"_s, u"31.12.2019"_s, u"02.01.2020"_s};
}

// The first header click sorts ascending and sets the indicator; a second click on the same column
// reverses it.
void GridSortingTest::sortKinds()
{
    QFETCH(int, column);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, ascending);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.model->appendRows(int(texts.size()));
    fillColumn(*fixture.grid, column, texts);

    fixture.clickHeader(column);
    QCOMPARE(fixture.grid->sortColumn(), column);
    QCOMPARE(fixture.column(column), ascending);
    QCOMPARE(fixture.grid->horizontalHeader()->sortIndicatorSection(), column);
    QCOMPARE(fixture.grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    // Reversing the ascending list is valid here because no case has two equal keys.
    fixture.clickHeader(column);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(fixture.column(column), descending);
    QCOMPARE(fixture.grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// No exposed() check is needed, since sortByHeader is called directly and no mouse events are
// sent.
void GridSortingTest::equalKeysKeepTheirOrder()
{
    // Enough rows that an unstable sort would visibly mix equal keys.
    GridFixture fixture;
    // 300 rows with keys 0, 1 and 2 repeating, 100 rows per key.
    const int rows = 300;
    fixture.numberedRows(rows);
    for (int row = 0; row < rows; ++row)
        fixture.model->setCellText(kVelocity, row, QString::number(row % 3));

    // The same column is sorted twice: the first call ascends and the second flips to descending,
    // which sortDirection confirms.
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        fixture.grid->sortByHeader(kVelocity);
        QCOMPARE(fixture.grid->sortDirection(kVelocity), order);
        // Within a key, the rows keep the order they had before this sort.
        const QStringList numbers = fixture.column(kNumber);
        const QStringList keys = fixture.column(kVelocity);
        for (int row = 1; row < rows; ++row) {
            // Order inside a key is only compared against file order in the ascending pass; the
            // descending pass is checked by exact numbers below.
            if (keys[row] == keys[row - 1] && order == Qt::AscendingOrder)
                QVERIFY2(numbers[row].toInt() > numbers[row - 1].toInt(), qPrintable(numbers[row]));
        }
        if (order == Qt::DescendingOrder) {
            // The ascending pass left each key's rows in file order; descending keeps that.
            QCOMPARE(keys.first(), u"2"_s);
            // Key 2 rows are indexes 2, 5 and so on, with numbers "3", "6" and so on; key 0 ends
            // the list at index 297, number "298".
            QCOMPARE(numbers.first(), u"3"_s);
            QCOMPARE(numbers.at(1), u"6"_s);
            QCOMPARE(numbers.last(), u"298"_s);
        }
    }
}

// The velocities are 2, 1, 2, 1, 2, 1 for "1".."6".
void GridSortingTest::sortByColumnReachesTheStableSort()
{
    // Qt's own call on the view, as another front end would make it.
    GridFixture fixture;
    fixture.numberedRows(6);
    fillColumn(*fixture.grid, kVelocity, {u"2"_s, u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"1"_s});
    fixture.playClicks(u"2"_s);
    // A stable descending sort gives the 2s as "1", "3", "5", then the 1s as "2", "4", "6".
    fixture.grid->sortByColumn(kVelocity, Qt::DescendingOrder);
    QCOMPARE(fixture.column(kNumber), (QStringList{u"1"_s, u"3"_s, u"5"_s, u"2"_s, u"4"_s, u"6"_s}));
    // The clicked row, number "3", is now at index 1 and stays current and the only selected row.
    QCOMPARE(fixture.model->cellText(kNumber, fixture.grid->currentRow()), u"3"_s);
    QCOMPARE(fixture.grid->selectedRows(), std::vector<int>{1});
}

// Each column keeps its own last direction. Clicking another column reuses that column's kept
// direction, and clicking the current sort column flips it. The velocities 30, 10, 40, 20
// ascending give the numbers 2, 4, 1, 3.
void GridSortingTest::directionsAreKeptPerColumn_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("numbers");

    // Rows "1".."4" with velocities 30, 10, 40, 20.
    QTest::newRow("velocity ascending") << QList<int>{kVelocity}
                                        << QStringList{u"2"_s, u"4"_s, u"1"_s, u"3"_s};
    QTest::newRow("number brings back file order")
        << QList<int>{kVelocity, kNumber} << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("second click on number descends")
        << QList<int>{kVelocity, kNumber, kNumber} << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    // Returning to velocity after the number clicks reuses its kept ascending direction without
    // flipping.
    QTest::newRow("velocity keeps ascending")
        << QList<int>{kVelocity, kNumber, kNumber, kVelocity}
        << QStringList{u"2"_s, u"4"_s, u"1"_s, u"3"_s};
    QTest::newRow("number keeps descending")
        << QList<int>{kVelocity, kNumber, kNumber, kVelocity, kNumber}
        << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    // Two clicks on velocity give descending 40, 30, 20, 10, which are the numbers 3, 1, 4, 2.
    QTest::newRow("velocity flips on its own column")
        << QList<int>{kVelocity, kVelocity} << QStringList{u"3"_s, u"1"_s, u"4"_s, u"2"_s};
}

void GridSortingTest::directionsAreKeptPerColumn()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, numbers);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(4);
    fillColumn(*fixture.grid, kVelocity, {u"30"_s, u"10"_s, u"40"_s, u"20"_s});
    for (int column : clicks)
        fixture.clickHeader(column);
    QCOMPARE(fixture.column(kNumber), numbers);
    // The last clicked column is the sort column, whichever direction it used.
    QCOMPARE(fixture.grid->sortColumn(), clicks.last());
}

// The velocities fall from 50 to 10, so an ascending sort reverses the rows. The selected "1" and
// current "4" must travel with their texts.
void GridSortingTest::rowsAndSelectionFollowTheirMeasurements()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(5);
    fillColumn(*fixture.grid, kVelocity, {u"50"_s, u"40"_s, u"30"_s, u"20"_s, u"10"_s});
    fillColumn(*fixture.grid, kFirstReading, {u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s, u"r5"_s});
    fixture.playClicks(u"0;C3"_s); // rows "1" and "4"; "4" current

    // After the sort, "4" sits at index 1 and "1" at index 4.
    fixture.clickHeader(kVelocity);
    QCOMPARE(fixture.column(kNumber), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    // The focus frame went with the current row, to the column whose header was clicked.
    QCOMPARE(fixture.grid->currentIndex().row(), fixture.grid->currentRow());
    QCOMPARE(fixture.grid->currentIndex().column(), kVelocity);
    // Hidden columns travel with their row.
    QCOMPARE(fixture.column(kFirstReading), (QStringList{u"r5"_s, u"r4"_s, u"r3"_s, u"r2"_s, u"r1"_s}));
    QCOMPARE(fixture.model->cellText(kNumber, fixture.grid->currentRow()), u"4"_s);
    QStringList selectedNumbers;
    for (int row : fixture.grid->selectedRows())
        selectedNumbers.append(fixture.model->cellText(kNumber, row));
    // selectedRows() comes back in index order, so "4" (index 1) is listed before "1" (index 4).
    QCOMPARE(selectedNumbers, (QStringList{u"4"_s, u"1"_s}));

    // The anchor moved too: Shift+click from it selects from "4" to the clicked row.
    fixture.playClicks(u"S3"_s);
    selectedNumbers.clear();
    for (int row : fixture.grid->selectedRows())
        selectedNumbers.append(fixture.model->cellText(kNumber, row));
    // The anchor "4" at index 1 and the click on index 3 select indexes 1..3, and the plain Shift
    // drops "1".
    QCOMPARE(selectedNumbers, (QStringList{u"4"_s, u"3"_s, u"2"_s}));
}

// The clicks 1;S4 select indexes 1..4, and C3 removes "4" while making it current and the anchor,
// which leaves 3 of 5 rows selected.
void GridSortingTest::selectionOfMostRowsFollowsItsMeasurements()
{
    // More than half of the rows selected: the view holds the rows left out instead.
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(5);
    fillColumn(*fixture.grid, kVelocity, {u"50"_s, u"40"_s, u"30"_s, u"20"_s, u"10"_s});
    fixture.playClicks(u"1;S4;C3"_s); // rows "2", "3" and "5"; "4" current, unselected

    // After the reversal the numbers map to indexes "5"→0, "4"→1, "3"→2, "2"→3 and "1"→4.
    fixture.clickHeader(kVelocity);
    QCOMPARE(fixture.column(kNumber), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    QCOMPARE(fixture.model->cellText(kNumber, fixture.grid->currentRow()), u"4"_s);
    QStringList selectedNumbers;
    for (int row : fixture.grid->selectedRows())
        selectedNumbers.append(fixture.model->cellText(kNumber, row));
    // Indexes 0, 2 and 3 are selected, in that order.
    QCOMPARE(selectedNumbers, (QStringList{u"5"_s, u"3"_s, u"2"_s}));
    QCOMPARE(fixture.grid->selectedCount(), 3);

    // The anchor ("4", the Ctrl+click) moved with its row too.
    fixture.playClicks(u"S0"_s);
    selectedNumbers.clear();
    for (int row : fixture.grid->selectedRows())
        selectedNumbers.append(fixture.model->cellText(kNumber, row));
    // The anchor "4", now at index 1, and a click on index 0 select only indexes 0..1.
    QCOMPARE(selectedNumbers, (QStringList{u"5"_s, u"4"_s}));
}

// A load between beginUpdate() and endUpdate() keeps rows in file order, yet the sort column,
// indicator and kept direction survive it.
void GridSortingTest::loadKeepsSortColumnAndDirection()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(3);
    fillColumn(*fixture.grid, kVelocity, {u"3"_s, u"1"_s, u"2"_s});
    fixture.clickHeader(kVelocity);

    // A new load: cleared and appended in file order, not sorted again.
    fixture.model->beginUpdate();
    fixture.model->clearRows();
    fixture.numberedRows(3);
    fillColumn(*fixture.grid, kVelocity, {u"1"_s, u"3"_s, u"2"_s});
    fixture.model->endUpdate();
    // The velocities 1, 3, 2 stay unsorted even though velocity is still the sort column.
    QCOMPARE(fixture.column(kVelocity), (QStringList{u"1"_s, u"3"_s, u"2"_s}));
    QCOMPARE(fixture.grid->sortColumn(), kVelocity);
    QCOMPARE(fixture.grid->horizontalHeader()->sortIndicatorSection(), kVelocity);

    // The direction kept before the load was ascending, so this click flips it to descending.
    fixture.clickHeader(kVelocity);
    QCOMPARE(fixture.column(kVelocity), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
}

// Dragging a section changes only its place on screen, while the model and the sort still use the
// logical column index.
void GridSortingTest::movedColumnIsStillAddressedByItsIndex()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(3);
    fillColumn(*fixture.grid, kVelocity, {u"20"_s, u"30"_s, u"10"_s});
    QHeaderView *header = fixture.grid->horizontalHeader();
    // The velocity section is moved to the first visual place.
    header->moveSection(header->visualIndex(kVelocity), 0);
    QCOMPARE(header->logicalIndex(0), kVelocity);

    // The model data is unaffected by the move: row 1 still holds "30" in column kVelocity.
    QCOMPARE(fixture.model->cellText(kVelocity, 1), u"30"_s);
    fixture.clickHeader(kVelocity);
    QCOMPARE(fixture.grid->sortColumn(), kVelocity);
    // Sorting ascending gives 10, 20, 30, which are the numbers "3", "1", "2".
    QCOMPARE(fixture.column(kNumber), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    // A click on the first place on screen now is a click on the moved column.
    QCOMPARE(header->logicalIndexAt(2), kVelocity);
}

QTEST_MAIN(GridSortingTest)
#include "tst_gridsorting.moc"
