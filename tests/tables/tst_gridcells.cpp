// The cells of a grid's model (date cells, bounds, update batches) and the columns and
// header a grid sets up from its table definition.
#include "gridfixture.h"

#include "platform/apperror.h"
#include "tables/measurementmodel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QtMath>
#include <QSignalSpy>

#include <array>
#include <vector>

// Lets SortKind travel as a column of QTest data tables.
Q_DECLARE_METATYPE(SortKind)

using namespace Qt::StringLiterals;

class GridCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void dateCells_data();
    void dateCells();
    void newRowsAreEmptyWithZeroDates();
    void cellsOutsideTheTable_data();
    void cellsOutsideTheTable();
    void cellsAreNotEditable();
    void batchAnnouncesRowsOnceAtTheOutermostEnd();
    void batchOfCellWritesKeepsSelection();
    void columnsAreSetUpFromTheDefinition_data();
    void columnsAreSetUpFromTheDefinition();
    void textAsWideAsItsCellIsWhole();
    void highlightedHeadersArePainted_data();
    void highlightedHeadersArePainted();
    void positionsOfBothTables_data();
    void positionsOfBothTables();
};

// Unparseable, empty and impossible dates all read back as 30.12.1899, the date a new row's date
// cell holds. A time of exactly midnight is dropped, while any other time, even one second past
// midnight, is kept.
void GridCellsTest::dateCells_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");

    QTest::newRow("date") << u"15.03.2019"_s << u"15.03.2019"_s;
    QTest::newRow("not a date") << u"abc"_s << u"30.12.1899"_s;
    QTest::newRow("empty") << QString() << u"30.12.1899"_s;
    QTest::newRow("midnight drops the time") << u"15.03.2019 0:00:00"_s << u"15.03.2019"_s;
    QTest::newRow("with time") << u"15.03.2019 14:05:09"_s << u"15.03.2019 14:05:09"_s;
    QTest::newRow("one second past midnight") << u"01.01.2000 0:00:01"_s << u"01.01.2000 0:00:01"_s;
    QTest::newRow("invalid day") << u"31.02.2019"_s << u"30.12.1899"_s;
}

// Runs for both table kinds; in each, column 1 is the date cell and column 2 the time cell.
void GridCellsTest::dateCells()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    for (const TableDefinition *definition : {&definitionOf(TableKind::Basic), &definitionOf(TableKind::Individual)}) {
        MeasurementModel rows(*definition, GridFixture::dayMonthYear());
        MeasurementGrid grid(rows);
        grid.tableModel().appendRows(2);
        // A valid date is written first, so a bad write must replace it with the zero date rather
        // than leave the old value standing.
        grid.tableModel().setCellText(1, 1, u"01.01.2001"_s);
        grid.tableModel().setCellText(1, 1, written);
        QCOMPARE(grid.tableModel().cellText(1, 1), read);
        // The time column holds text as written.
        grid.tableModel().setCellText(2, 1, written);
        QCOMPARE(grid.tableModel().cellText(2, 1), written);
        // Viewed, both read the same; the date from the scratch, whatever it held.
        QString scratch(u"before"_s);
        // The scratch string starts as "before", so a view that merely returned the scratch would
        // fail this compare.
        QCOMPARE(grid.tableModel().cellView(1, 1, scratch).toString(), read);
        QCOMPARE(grid.tableModel().cellView(2, 1, scratch).toString(), written);
        // A whole row written at once reads the same.
        const std::array<QStringView, 3> row{u"7", written, written};
        grid.tableModel().setRowTexts(0, row);
        QCOMPARE(grid.tableModel().cellText(0, 0), u"7"_s);
        QCOMPARE(grid.tableModel().cellText(1, 0), read);
        QCOMPARE(grid.tableModel().cellText(2, 0), written);
    }
}

// Zero and negative counts must add no rows. In fresh rows every cell is empty except the date
// column, which reads the zero date.
void GridCellsTest::newRowsAreEmptyWithZeroDates()
{
    MeasurementModel rows(definitionOf(TableKind::Basic), GridFixture::dayMonthYear());
    MeasurementGrid grid(rows);
    grid.tableModel().appendRows(0);
    grid.tableModel().appendRows(-3);
    QCOMPARE(grid.tableModel().rowCount(), 0);
    grid.tableModel().appendRows(2);
    QCOMPARE(grid.tableModel().rowCount(), 2);
    for (int column = 0; column < grid.tableModel().columnCount(); ++column)
        QCOMPARE(grid.tableModel().cellText(column, 1), column == 1 ? u"30.12.1899"_s : QString());
}

// Basic tables have 38 columns and individual ones 35, so 38 and 35 are the first columns past
// each. With three rows appended, row 3 is the first row past the end.
void GridCellsTest::cellsOutsideTheTable_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");

    QTest::newRow("column past basic") << true << 38 << 0 << u"Cell (38, 0) out of bounds."_s;
    QTest::newRow("column past individual") << false << 35 << 2 << u"Cell (35, 2) out of bounds."_s;
    QTest::newRow("negative column") << true << -1 << 1 << u"Cell (-1, 1) out of bounds."_s;
    QTest::newRow("row past end") << true << 4 << 3 << u"Cell (4, 3) out of bounds."_s;
    QTest::newRow("negative row") << false << 0 << -1 << u"Cell (0, -1) out of bounds."_s;
    QTest::newRow("date column row past end") << true << 1 << 3 << u"Cell (1, 3) out of bounds."_s;
}

// Each bad cell is tried four ways (read, view, cell write, row write), and all four must raise
// the same message.
void GridCellsTest::cellsOutsideTheTable()
{
    QFETCH(bool, basic);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, message);

    MeasurementModel rows(definitionOf(basic ? TableKind::Basic : TableKind::Individual),
                          GridFixture::dayMonthYear());
    MeasurementGrid grid(rows);
    grid.tableModel().appendRows(3);
    grid.tableModel().setCellText(0, 0, u"kept"_s);
    enum class Access { Read, View, WriteCell, WriteRow };
    for (Access access : {Access::Read, Access::View, Access::WriteCell, Access::WriteRow}) {
        // A row write reaches the column as its last cell; there is no negative one.
        if (access == Access::WriteRow && column < 0)
            continue;
        // Sized column + 1, so the row write's last cell is the bad column; for column 4 that is
        // five texts. qMax keeps a negative column from making a negative size.
        const std::vector<QStringView> texts(std::size_t(qMax(column + 1, 0)), u"1");
        try {
            switch (access) {
            case Access::Read:
                grid.tableModel().cellText(column, row);
                break;
            case Access::View: {
                QString scratch;
                grid.tableModel().cellView(column, row, scratch);
                break;
            }
            case Access::WriteCell:
                grid.tableModel().setCellText(column, row, u"1"_s);
                break;
            case Access::WriteRow:
                grid.tableModel().setRowTexts(row, texts);
                break;
            }
            // QFAIL returns from the test function rather than throwing, so the catch below cannot
            // swallow it.
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.userText(), message);
        }
    }
    // Afterwards the table must still have three rows, the written cell and the default date:
    // every failed access left it unchanged.
    QCOMPARE(grid.tableModel().rowCount(), 3);
    QCOMPARE(grid.tableModel().cellText(0, 0), u"kept"_s);
    QCOMPARE(grid.tableModel().cellText(1, 0), u"30.12.1899"_s);
}

// The grid must offer no way into editing: no editable flag, no edit triggers, and neither a
// double-click nor F2 opens an editor.
void GridCellsTest::cellsAreNotEditable()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(2);
    const QModelIndex index = fixture.grid->model()->index(1, 0);
    QVERIFY(!(fixture.grid->model()->flags(index) & Qt::ItemIsEditable));
    QCOMPARE(fixture.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    fixture.doubleClickRow(1);
    QTest::keyClick(fixture.grid.get(), Qt::Key_F2);
    QCOMPARE(fixture.grid->indexWidget(index), nullptr);
    QCOMPARE(fixture.model->cellText(0, 1), u"2"_s);
}

// Nested batches: the view's model hears nothing until the outermost endUpdate, and then one reset
// announces everything.
void GridCellsTest::batchAnnouncesRowsOnceAtTheOutermostEnd()
{
    GridFixture fixture;
    QAbstractItemModel *model = fixture.grid->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    fixture.model->beginUpdate();
    fixture.model->beginUpdate();
    fixture.model->clearRows();
    fixture.numberedRows(4);
    fixture.model->endUpdate();
    // Inner end: the table holds the rows, the view has not been told of them.
    QCOMPARE(fixture.model->rowCount(), 4);
    // The table itself already has 4 rows, but the view's model still reports 0, because nothing
    // has been announced yet.
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(resets.count() + inserts.count() + changes.count(), 0);

    fixture.model->endUpdate();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(resets.count(), 1);
    // A single reset stands in for the whole batch; no rowsInserted is sent for the rows appended
    // inside it.
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(model->data(model->index(3, 0), Qt::DisplayRole).toString(), u"4"_s);

    // An unmatched end changes nothing.
    fixture.model->endUpdate();
    QCOMPARE(resets.count(), 1);

    // Outside a batch rows and cells are announced at once.
    fixture.model->appendRows(2);
    // Outside a batch, each append sends rowsInserted and each cell write sends dataChanged
    // straight away.
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(model->rowCount(), 6);
    fixture.model->setCellText(0, 5, u"6"_s);
    QCOMPARE(changes.count(), 1);
}

// Rows 1 and 2 are selected with a click and a Shift+click. A batch holding only a cell write must
// not reset the selection or move the current row.
void GridCellsTest::batchOfCellWritesKeepsSelection()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(4);
    fixture.playClicks(u"1;S2"_s);
    fixture.model->beginUpdate();
    fixture.model->setCellText(5, 2, u"x"_s);
    fixture.model->endUpdate();
    QCOMPARE(fixture.grid->selectedCount(), 2);
    QCOMPARE(fixture.grid->currentRow(), 2);
    QCOMPARE(fixture.model->cellText(5, 2), u"x"_s);
}

// Column numbers follow the definitions: basic readings run from 23 to 37 and individual readings
// from 20 to 34. Only the 15th reading is left-aligned, and the note and reading columns are
// hidden.
void GridCellsTest::columnsAreSetUpFromTheDefinition_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("widthPx");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<SortKind>("sort");

    const int centre = int(Qt::AlignHCenter | Qt::AlignVCenter);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("basic number") << true << 0 << u"№"_s << 30 << true << true << centre << SortKind::Numeric;
    QTest::newRow("basic date") << true << 1 << u"Дата"_s << 80 << true << true << centre << SortKind::Date;
    QTest::newRow("basic works") << true << 3 << u"Зав-сть"_s << 50 << true << false << centre << SortKind::Alphabetic;
    QTest::newRow("basic Kc") << true << 7 << u"Кс"_s << 40 << true << true << centre << SortKind::Numeric;
    QTest::newRow("basic P") << true << 10 << u"P"_s << 80 << true << false << centre << SortKind::Alphabetic;
    QTest::newRow("basic velocity") << true << 11 << u"V, м/с"_s << 60 << true << true << centre << SortKind::Numeric;
    QTest::newRow("basic strength") << true << 17 << u"R, МПа"_s << 80 << true << true << centre << SortKind::Numeric;
    QTest::newRow("basic W correction") << true << 19 << u"Коррекция по W"_s << 85 << true << false << centre << SortKind::Alphabetic;
    QTest::newRow("basic modulus") << true << 21 << u"E, Гпа"_s << 80 << true << true << centre << SortKind::Numeric;
    QTest::newRow("basic note") << true << 22 << u"Примечание"_s << 80 << false << false << centre << SortKind::Alphabetic;
    QTest::newRow("basic reading 1") << true << 23 << QString() << 80 << false << true << centre << SortKind::Numeric;
    QTest::newRow("basic reading 15") << true << 37 << QString() << 80 << false << false << left << SortKind::Alphabetic;
    QTest::newRow("individual velocity") << false << 8 << u"V, м/с"_s << 60 << true << true << centre << SortKind::Numeric;
    QTest::newRow("individual strength") << false << 14 << u"R, МПа"_s << 80 << true << true << centre << SortKind::Numeric;
    QTest::newRow("individual modulus") << false << 18 << u"E, Гпа"_s << 80 << true << true << centre << SortKind::Numeric;
    QTest::newRow("individual note") << false << 19 << u"Примечание"_s << 80 << false << false << centre << SortKind::Alphabetic;
    QTest::newRow("individual reading 14") << false << 33 << QString() << 80 << false << true << centre << SortKind::Numeric;
    QTest::newRow("individual reading 15") << false << 34 << QString() << 80 << false << false << left << SortKind::Alphabetic;
}

// The header text is always centred, whatever alignment the column's cells use.
void GridCellsTest::columnsAreSetUpFromTheDefinition()
{
    QFETCH(bool, basic);
    QFETCH(int, column);
    QFETCH(QString, header);
    QFETCH(int, widthPx);
    QFETCH(bool, shown);
    QFETCH(bool, highlight);
    QFETCH(int, alignment);
    QFETCH(SortKind, sort);

    MeasurementModel rows(definitionOf(basic ? TableKind::Basic : TableKind::Individual),
                          GridFixture::dayMonthYear());
    MeasurementGrid grid(rows);
    grid.tableModel().appendRows(1);
    QAbstractItemModel *model = grid.model();
    QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), header);
    QCOMPARE(grid.columnWidthPx(column), widthPx);
    QCOMPARE(grid.isColumnHidden(column), !shown);
    // The section width is compared only for shown columns; a hidden column is checked through its
    // configured width in pixels instead.
    if (shown)
        QCOMPARE(grid.horizontalHeader()->sectionSize(column), widthPx);
    QCOMPARE(model->headerData(column, Qt::Horizontal, MeasurementModel::HighlightedHeaderRole).toBool(),
             highlight);
    QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(int(model->data(model->index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>()),
             alignment);
    QVERIFY(grid.definition().columns[column].sort == sort);
    // The grid's object name comes from the definition's name.
    QCOMPARE(grid.objectName(), basic ? u"NextGrid62"_s : u"NextGrid61"_s);
}

namespace {

// The part of a grabbed cell that holds ink darker than the cell's background.
QImage inkOf(const QImage &cell)
{
    // The background is sampled at the top middle pixel of the cell. A pixel counts as ink when
    // its grey level is more than 60 below that sample, and the result is the bounding box of all
    // such pixels.
    const QRgb background = cell.pixel(cell.width() / 2, 0);
    QRect ink;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (qGray(cell.pixel(x, y)) + 60 < qGray(background))
                ink |= QRect(x, y, 1, 1);
    return cell.copy(ink);
}

} // namespace

// The column is set 41 px wider than the date text, and then just 1 px wider; the ink drawn must
// be the same at both widths.
void GridCellsTest::textAsWideAsItsCellIsWhole()
{
    // A date in a basic-table column at 1280 px has next to no room to spare.
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    MeasurementGrid &grid = *fixture.grid;
    grid.tableModel().appendRows(1);
    grid.tableModel().setCellText(1, 0, u"15.03.2019"_s);
    // The text width is rounded up, so textWidth + 1 still leaves at least a whole pixel beyond
    // the text.
    const int textWidth = qCeil(QFontMetricsF(grid.font()).horizontalAdvance(u"15.03.2019"_s));
    const auto drawnAtWidth = [&](int width) {
        grid.setColumnWidth(1, width);
        // Lets the grid lay out and repaint at the new width before the cell is grabbed.
        QCoreApplication::processEvents();
        const QRect cell = grid.visualRect(grid.model()->index(0, 1));
        // Two pixels are trimmed from the top and bottom so the row's grid lines do not count as
        // ink.
        return inkOf(grid.viewport()->grab(cell.adjusted(0, 2, 0, -2)).toImage());
    };
    const QImage roomy = drawnAtWidth(textWidth + 41);
    QVERIFY(!roomy.isNull());
    // The grid line takes the column's last pixel.
    QCOMPARE(drawnAtWidth(textWidth + 1), roomy);
}

void GridCellsTest::highlightedHeadersArePainted_data()
{
    QTest::addColumn<bool>("basic");
    QTest::newRow("basic") << true;
    QTest::newRow("individual") << false;
}

void GridCellsTest::highlightedHeadersArePainted()
{
    QFETCH(bool, basic);
    GridFixture fixture(definitionOf(basic ? TableKind::Basic : TableKind::Individual));
    // Widened to 1900 px so that every shown section is on screen to be sampled.
    fixture.grid->resize(1900, 300);
    QVERIFY(fixture.exposed());
    QHeaderView *header = fixture.grid->horizontalHeader();
    const QImage drawn = header->grab().toImage();
    const QColor highlight = header->palette().color(QPalette::Active, QPalette::Highlight);
    // The style shades a section's face lighter or darker; the highlight's hue stays, where
    // the style's own face is grey.
    const auto nearHighlight = [&](QColor colour) {
        // Requires saturation above 80 and a hue within 12 of the palette's highlight hue. A grey
        // face fails the saturation test whatever its hue.
        return colour.hslSaturation() > 80 && std::abs(colour.hslHue() - highlight.hslHue()) <= 12;
    };
    const TableDefinition &definition = fixture.grid->definition();
    for (int column = 0; column < definition.columnCount(); ++column) {
        if (!definition.columns[column].shown)
            continue;
        // Left of the caption, clear of the section's edges.
        const QPoint at(header->sectionViewportPosition(column) + 3, header->height() / 2);
        const bool highlighted = definition.columns[column].headerColour == HeaderColour::Highlight;
        QVERIFY2(nearHighlight(drawn.pixelColor(at)) == highlighted,
                 qPrintable(definition.columns[column].header));
    }
}

// Each position in the individual table is 3 less than in the basic one (38 and 35 columns,
// strength 17 and 14, first reading 23 and 20), because the basic table has three more fixed
// fields.
void GridCellsTest::positionsOfBothTables_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("fixedFields");
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("firstReading");
    QTest::addColumn<int>("lastShown");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("status");

    QTest::newRow("basic") << true << 38 << 21 << 17 << 22 << 23 << 21 << u"Основной"_s
                           << u"Чтение основного архива! В архиве "_s;
    QTest::newRow("individual") << false << 35 << 18 << 14 << 19 << 20 << 18
                                << u"Индивидуальный"_s
                                << u"Чтение индивидуального архива! В архиве "_s;
}

void GridCellsTest::positionsOfBothTables()
{
    QFETCH(bool, basic);
    QFETCH(int, columns);
    QFETCH(int, fixedFields);
    QFETCH(int, strength);
    QFETCH(int, note);
    QFETCH(int, firstReading);
    QFETCH(int, lastShown);
    QFETCH(QString, tab);
    QFETCH(QString, status);

    const TableKind kind = basic ? TableKind::Basic : TableKind::Individual;
    const TableDefinition &definition = definitionOf(kind);
    QCOMPARE(definition.kind, kind);
    QCOMPARE(definition.name, basic ? u"NextGrid62"_s : u"NextGrid61"_s);
    QCOMPARE(definition.tabCaption, tab);
    QCOMPARE(definition.loadStatusPrefix, status);
    QCOMPARE(definition.columns[definition.rowNumberColumn].header, u"№"_s);
    QCOMPARE(definition.columns[definition.timeColumn].header, u"Время"_s);
    QCOMPARE(definition.columnCount(), columns);
    QCOMPARE(definition.fixedFieldCount, fixedFields);
    QCOMPARE(definition.strengthColumn, strength);
    QCOMPARE(definition.columns[strength].header, u"R, МПа"_s);
    QCOMPARE(definition.noteColumn, note);
    QCOMPARE(definition.firstReadingColumn, firstReading);
    // With 38 − 23 and 35 − 20, both tables end in exactly 15 reading columns.
    QCOMPARE(columns - firstReading, TableDefinition::readingColumnCount);
    QCOMPARE(TableDefinition::readingColumnCount, 15);
    QCOMPARE(definition.columns[definition.dateColumn].kind, CellKind::Date);
    QCOMPARE(definition.columns[2].kind, CellKind::Time);
    // Only the basic table deletes rows on the Delete key.
    QCOMPARE(definition.deletesOnDeleteKey, basic);
    for (int column = 0; column < columns; ++column)
        QCOMPARE(definition.columns[column].shown, column <= lastShown);
    QCOMPARE(definition.columns[lastShown].header, u"E, Гпа"_s);
}

QTEST_MAIN(GridCellsTest)
#include "tst_gridcells.moc"
