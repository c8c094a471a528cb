// The commands on a table: align, fill mode, deleting rows (menu and Delete key) and
// picking a row for the readings chart.
#include "gridfixture.h"

#include "tables/chartselection.h"
#include "tables/tablecommands.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Sums the header widths of the columns not hidden. In fill mode the shown columns together should
// span the viewport's width exactly.
int shownWidthSum(const MeasurementGrid &grid)
{
    int sum = 0;
    for (int column = 0; column < grid.tableModel().columnCount(); ++column) {
        if (!grid.isColumnHidden(column))
            sum += grid.horizontalHeader()->sectionSize(column);
    }
    return sum;
}

// What a load does to the columns: fill mode for all shown columns but the last.
void putIntoFillMode(MeasurementGrid &grid)
{
    // fixedFieldCount serves as the last shown column, which stays out of fill mode. For the
    // fixture's default table that is column 21, as fillColumnsFollowTableAndUserResizes checks.
    const int last = grid.definition().fixedFieldCount;
    for (int column = 0; column < last; ++column)
        grid.setFillMode(column, true);
}

} // namespace

class TableCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void alignWidth_data();
    void alignWidth();
    void alignFixedColumnsOfTheIndividualTable();
    void alignFillColumnsStillFillTheTable();
    void fillColumnsFollowTableAndUserResizes();
    void deleteSelectedRows_data();
    void deleteSelectedRows();
    void deleteKey_data();
    void deleteKey();
    void pickChartRow_data();
    void pickChartRow();
    void pickWithoutCurrentRowKeepsSource();
    void doubleClickPicksTheClickedRowAfterSorting();
};

void TableCommandsTest::alignWidth_data()
{
    QTest::addColumn<int>("outerWidthPx");
    QTest::addColumn<int>("widthPx");

    // The pairs match (outer - 40) / 20 in integer division. 1040 gives 50, 1936 gives 94.8 cut to
    // 94, 30 gives -0.5 cut to 0, and 0 gives -2.
    QTest::newRow("1040") << 1040 << 50;
    QTest::newRow("1936 maximised") << 1936 << 94;
    QTest::newRow("truncates down") << 1059 << 50;
    QTest::newRow("exactly 40") << 40 << 0;
    QTest::newRow("truncates toward zero") << 30 << 0;
    QTest::newRow("negative") << 0 << -2;
}

void TableCommandsTest::alignWidth()
{
    QFETCH(int, outerWidthPx);
    QFETCH(int, widthPx);
    QCOMPARE(::alignWidth(outerWidthPx), widthPx);
}

void TableCommandsTest::alignFixedColumnsOfTheIndividualTable()
{
    GridFixture individual(definitionOf(TableKind::Individual));
    GridFixture basic;
    for (int widthPx : {50, 3}) {
        // Columns 0 to 20 take the width, but never less than 8 px, so a width of 3 becomes 8.
        // Column 21 keeps 80.
        alignColumns(*individual.grid, widthPx);
        for (int column = 0; column <= 20; ++column)
            QCOMPARE(individual.grid->columnWidthPx(column), std::max(widthPx, 8));
        // Hidden columns 19 and 20 take the width and stay hidden.
        QVERIFY(individual.grid->isColumnHidden(19));
        QVERIFY(individual.grid->isColumnHidden(20));
        QCOMPARE(individual.grid->columnWidthPx(21), 80);
        QCOMPARE(individual.grid->horizontalHeader()->sectionSize(18), std::max(widthPx, 8));
    }
    // The basic grid was never aligned, so its widths stay 30 and 50. Aligning one grid leaves
    // another alone.
    QCOMPARE(basic.grid->columnWidthPx(0), 30);
    QCOMPARE(basic.grid->columnWidthPx(3), 50);
}

void TableCommandsTest::alignFillColumnsStillFillTheTable()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    putIntoFillMode(*fixture.grid);
    // Asks for 50 px per fill column, the value alignWidth gives for 1040.
    alignColumns(*fixture.grid, ::alignWidth(1040));

    const int client = fixture.grid->viewport()->width();
    QCOMPARE(shownWidthSum(*fixture.grid), client);
    QCOMPARE(fixture.grid->columnWidthPx(21), 80);
    // Each fill column asked for 50 px, more than the free width allows for 21 of them: the
    // ones set first give way to the ones set later, and none collapses or exceeds 50.
    for (int column = 0; column <= 20; ++column) {
        const int widthPx = fixture.grid->columnWidthPx(column);
        QVERIFY2(widthPx >= 30 && widthPx <= 51, qPrintable(QString::number(widthPx)));
    }
}

void TableCommandsTest::fillColumnsFollowTableAndUserResizes()
{
    GridFixture fixture;
    // The size is set before the window is shown, so the first layout works with 1900 px.
    fixture.grid->resize(1900, 500);
    QVERIFY(fixture.exposed());
    fixture.numberedRows(3);
    putIntoFillMode(*fixture.grid);
    for (int column = 0; column <= 20; ++column)
        QVERIFY(fixture.grid->isFillMode(column));
    QVERIFY(!fixture.grid->isFillMode(21));
    QCOMPARE(shownWidthSum(*fixture.grid), fixture.grid->viewport()->width());

    // Columns 3 and 4 are sampled to check both their growth and their ratio after widening.
    const int before3 = fixture.grid->columnWidthPx(3);
    const int before4 = fixture.grid->columnWidthPx(4);
    fixture.grid->resize(2400, 500);
    // The relayout after a resize comes through the event loop, so QTRY_COMPARE keeps processing
    // events until the sum matches or it times out.
    QTRY_COMPARE(shownWidthSum(*fixture.grid), fixture.grid->viewport()->width());
    QVERIFY(fixture.grid->columnWidthPx(3) > before3);
    // Shares hold: the ratio of two columns stays (within rounding).
    QVERIFY(std::abs(double(fixture.grid->columnWidthPx(3)) / fixture.grid->columnWidthPx(4)
                     - double(before3) / before4) < 0.05);
    QCOMPARE(fixture.grid->columnWidthPx(21), 80);

    // The user drags the right edge of column 5: it keeps the width, its right neighbours pay.
    QHeaderView *header = fixture.grid->horizontalHeader();
    // Column 0 lies left of the dragged column and must not move. Only columns right of 5 shrink,
    // keeping the sum at the viewport width.
    const int requested = fixture.grid->columnWidthPx(5) + 40;
    const int before0 = fixture.grid->columnWidthPx(0);
    header->resizeSection(5, requested);
    QCOMPARE(fixture.grid->columnWidthPx(5), requested);
    QCOMPARE(header->sectionSize(5), requested);
    QCOMPARE(fixture.grid->columnWidthPx(0), before0);
    QCOMPARE(shownWidthSum(*fixture.grid), fixture.grid->viewport()->width());

    // A fixed column dragged below the minimum stops at 8 px.
    header->resizeSection(21, 2);
    QCOMPARE(header->sectionSize(21), 8);
    QCOMPARE(shownWidthSum(*fixture.grid), fixture.grid->viewport()->width());
}

void TableCommandsTest::deleteSelectedRows_data()
{
    // clicks lists row clicks separated by ;. Going by the expected rows, a bare number clicks
    // that row, S shift-clicks to extend and C ctrl-clicks to toggle.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("current"); // the number of the current row's measurement

    // Rows numbered "1" to "8" at indexes 0 to 7.
    QTest::newRow("top-down block") << u"3;S5"_s
                                    << QStringList{u"1"_s, u"2"_s, u"3"_s, u"7"_s, u"8"_s} << QString();
    // Shift-clicking from 5 up to 3 selects the same rows 3..5 (№ 4 to 6) as going down.
    QTest::newRow("bottom-up block") << u"5;S3"_s
                                     << QStringList{u"1"_s, u"2"_s, u"3"_s, u"7"_s, u"8"_s} << QString();
    QTest::newRow("bottom-up block to the top") << u"2;S0"_s
                                                << QStringList{u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}
                                                << QString();
    // Rows 1, 4 and 6 (№ 2, 5 and 7) are selected one by one and deleted together.
    QTest::newRow("ctrl selection") << u"1;C4;C6"_s
                                    << QStringList{u"1"_s, u"3"_s, u"4"_s, u"6"_s, u"8"_s} << QString();
    QTest::newRow("ctrl selection below current") << u"6;C1;C0"_s
                                                  << QStringList{u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"8"_s}
                                                  << QString();
    // The second ctrl-click on row 4 unselects it. Only № 2 goes, and № 5 stays current, now at
    // row 3.
    QTest::newRow("current row deselected survives")
        << u"1;C4;C4"_s << QStringList{u"1"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s} << u"5"_s;
    // Ctrl-clicking the clicked row unselects it, so nothing is deleted and № 3 stays current.
    QTest::newRow("nothing selected") << u"2;C2"_s
                                      << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                                     u"7"_s, u"8"_s}
                                      << u"3"_s;
    // With no clicks, there is no current row before or after.
    QTest::newRow("nothing clicked") << QString()
                                     << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                                    u"7"_s, u"8"_s}
                                     << QString();
}

void TableCommandsTest::deleteSelectedRows()
{
    QFETCH(QString, clicks);
    QFETCH(QStringList, remaining);
    QFETCH(QString, current);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(8);
    // Every click lands in column 5 of its row.
    fixture.clickColumn = 5;
    fixture.playClicks(clicks);
    ::deleteSelectedRows(*fixture.grid);

    QCOMPARE(fixture.column(0), remaining);
    // Deleting leaves no row selected, whatever was deleted.
    QCOMPARE(fixture.grid->selectedCount(), 0);
    if (current.isEmpty()) {
        QCOMPARE(fixture.grid->currentRow(), -1);
        QVERIFY(!fixture.grid->currentIndex().isValid());
    } else {
        QCOMPARE(fixture.model->cellText(0, fixture.grid->currentRow()), current);
        // The focus frame is on that row: after a deletion in the first column on screen,
        // where nothing was deleted still in the column clicked.
        const bool deleted = remaining.size() < 8;
        QCOMPARE(fixture.grid->currentIndex().row(), fixture.grid->currentRow());
        // logicalIndex(0) is the column shown leftmost, which is not column 0 if the header's
        // sections were moved.
        QCOMPARE(fixture.grid->currentIndex().column(),
                 deleted ? fixture.grid->horizontalHeader()->logicalIndex(0) : fixture.clickColumn);
    }
}

void TableCommandsTest::deleteKey_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("remaining");

    // 1;S2 selects rows 1 and 2 (№ 2 and 3). The basic table deletes them with or without Shift or
    // Ctrl, while the individual table keeps all four rows.
    const QStringList all{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("basic") << true << int(Qt::NoModifier) << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("basic with shift") << true << int(Qt::ShiftModifier) << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("basic with ctrl") << true << int(Qt::ControlModifier) << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("individual") << false << int(Qt::NoModifier) << all;
    QTest::newRow("individual with ctrl") << false << int(Qt::ControlModifier) << all;
}

void TableCommandsTest::deleteKey()
{
    QFETCH(bool, basic);
    QFETCH(int, modifiers);
    QFETCH(QStringList, remaining);

    GridFixture fixture(basic ? definitionOf(TableKind::Basic) : definitionOf(TableKind::Individual));
    QVERIFY(fixture.exposed());
    fixture.numberedRows(4);
    // Wired as the main window wires its tables.
    MeasurementGrid *grid = fixture.grid.get();
    connect(grid, &MeasurementGrid::deleteKeyPressed, grid, [grid] { ::deleteSelectedRows(*grid); });
    fixture.playClicks(u"1;S2"_s);
    // The modifiers travel as int in the data table and are turned back into Qt::KeyboardModifiers
    // here.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.column(0), remaining);
}

void TableCommandsTest::pickChartRow_data()
{
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<int>("count");

    // A blank reading is exactly five spaces. The expected counts show that empty strings, four or
    // six spaces, and a no-break space followed by four spaces all count as readings.
    const QString blank = u"     "_s;
    QStringList allBlank;
    QStringList sevenThenBlank;
    QStringList empty;
    QStringList scattered;
    QStringList nearlyBlank;
    for (int i = 0; i < 15; ++i) {
        allBlank.append(blank);
        sevenThenBlank.append(i < 7 ? QString::number(4000 + i) : blank);
        empty.append(QString());
        // Indexes 0, 5 and 10 hold 1, which makes 3 readings.
        scattered.append(i % 5 == 0 ? u"1"_s : blank);
        nearlyBlank.append(i == 0 ? u"    "_s : i == 1 ? u"      "_s : i == 2 ? u"\u00a0    "_s : blank);
    }
    QTest::newRow("all blank") << allBlank << 0;
    QTest::newRow("7 readings then 8 blank") << sevenThenBlank << 7;
    QTest::newRow("15 empty strings") << empty << 15;
    QTest::newRow("readings among blanks") << scattered << 3;
    QTest::newRow("four, six blanks or no-break space count") << nearlyBlank << 3;
}

void TableCommandsTest::pickChartRow()
{
    QFETCH(QStringList, readings);
    QFETCH(int, count);

    // The same readings are checked in both table kinds, each with its own first-reading and note
    // columns.
    for (const TableDefinition *definition : {&definitionOf(TableKind::Basic), &definitionOf(TableKind::Individual)}) {
        GridFixture fixture(*definition);
        QVERIFY(fixture.exposed());
        fixture.numberedRows(3);
        // The 15 readings go into row 1, starting at the table's first reading column.
        for (int j = 0; j < 15; ++j)
            fixture.model->setCellText(definition->firstReadingColumn + j, 1, readings[j]);
        // The note column just before the readings holds text that must not be counted.
        fixture.model->setCellText(definition->noteColumn, 1, u"note"_s);
        // Clicking row 1 makes it current, and the pick takes its row from currentRow.
        fixture.playClicks(u"1"_s);

        // Starts from values the pick has to overwrite: the row becomes 1, the source becomes the
        // table kind, and the count becomes the number of readings found.
        ChartSelection selection{7, std::nullopt, 99};
        const bool show = ::pickChartRow(*fixture.model, definition->kind,
                                         fixture.grid->currentRow(), selection);
        QCOMPARE(selection.ReadingCount, count);
        QCOMPARE(selection.ChartRow, 1);
        QVERIFY(selection.ChartSource == definition->kind);
        // A chart is to be shown only when the row has at least one reading.
        QCOMPARE(show, count > 0);
    }
}

void TableCommandsTest::pickWithoutCurrentRowKeepsSource()
{
    GridFixture fixture;
    fixture.numberedRows(2);
    // Nothing has been clicked, so there is no current row to pick.
    ChartSelection selection{1, TableKind::Individual, 5};
    QVERIFY(!::pickChartRow(*fixture.model, TableKind::Basic, fixture.grid->currentRow(),
                            selection));
    // Without a row, the pick sets the row to -1 and the count to 0. It leaves the source as it
    // was, here Individual, even though Basic was asked for.
    QCOMPARE(selection.ChartRow, -1);
    QVERIFY(selection.ChartSource == TableKind::Individual);
    QCOMPARE(selection.ReadingCount, 0);
}

void TableCommandsTest::doubleClickPicksTheClickedRowAfterSorting()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(3);
    // Column 11 holds the velocity and columns 23 to 37 the 15 readings. Row r gets r + 1 readings
    // of 1, and the rest are blank.
    const QStringList velocities{u"30"_s, u"10"_s, u"20"_s};
    for (int row = 0; row < 3; ++row) {
        fixture.model->setCellText(11, row, velocities[row]);
        for (int j = 0; j < 15; ++j)
            fixture.model->setCellText(23 + j, row, j <= row ? u"1"_s : u"     "_s);
    }
    // Clicking the velocity header sorts the model itself, so the rows become № 2, 3, 1
    // (velocities 10, 20, 30).
    fixture.clickHeader(11);

    ChartSelection selection;
    int shown = 0;
    MeasurementGrid *grid = fixture.grid.get();
    // On each double-click the current row is picked for the basic table's chart, and shown counts
    // the picks that return true.
    connect(grid, &MeasurementGrid::tableDoubleClicked, grid, [&] {
        if (::pickChartRow(grid->tableModel(), TableKind::Basic, grid->currentRow(), selection))
            ++shown;
    });
    fixture.doubleClickRow(0); // "2": velocity 10, two readings
    QCOMPARE(selection.ChartRow, 0);
    // ChartRow is a row of the sorted model, which now holds № 2 there, with its 2 readings.
    QCOMPARE(grid->tableModel().cellText(0, selection.ChartRow), u"2"_s);
    QCOMPARE(selection.ReadingCount, 2);
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TableCommandsTest)
#include "tst_tablecommands.moc"
