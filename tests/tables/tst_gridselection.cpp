// The current row and the selected rows of a grid under real mouse and key events: the click
// rules, select-all, what clearing and appending rows leave, and how they are drawn.
#include "gridfixture.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Each private slot runs as one test case, and a slot ending in _data feeds table rows to the slot
// of the same name without that suffix, which then runs once per row.
class GridSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyTableHasNoCurrentRow();
    void mouseRules_data();
    void mouseRules();
    void selectAllIsOneRange();
    void otherButtonsSelectNothing();
    void deletingKeepsTheRowsThatStay_data();
    void deletingKeepsTheRowsThatStay();
    void clearingForgetsCurrentRowAndSelection();
    void appendingSelectsNothing();
    void doubleClickReportsCurrentRow();
    void tabLeavesTheTable();
    void shiftArrowExtendsFromAnchor();
    void typedTextMovesNothing_data();
    void typedTextMovesNothing();
};

// A fresh fixture holds no rows, so the grid reports no current row as -1 and an empty selection.
void GridSelectionTest::emptyTableHasNoCurrentRow()
{
    GridFixture fixture;
    QCOMPARE(fixture.grid->currentRow(), -1);
    QCOMPARE(fixture.grid->selectedCount(), 0);
    QCOMPARE(fixture.model->rowCount(), 0);
}

// Each clicks string is a semicolon-separated list of left clicks on row indexes; as the row names
// show, a C prefix adds Ctrl, S adds Shift, CS adds both, and B clicks below the last row. The
// expected selection is listed in ascending row order.
void GridSelectionTest::mouseRules_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");

    QTest::newRow("plain click") << u"2"_s << QList<int>{2} << 2;
    QTest::newRow("plain click replaces") << u"2;4"_s << QList<int>{4} << 4;
    QTest::newRow("ctrl adds") << u"2;C4"_s << QList<int>{2, 4} << 4;
    // C2 takes row 2 out of the selection but still makes it current, so the current row can be an
    // unselected one.
    QTest::newRow("ctrl toggles off, stays current") << u"2;C4;C2"_s << QList<int>{4} << 2;
    QTest::newRow("ctrl on lone row empties") << u"2;C2"_s << QList<int>{} << 2;
    QTest::newRow("shift downwards") << u"3;S5"_s << QList<int>{3, 4, 5} << 5;
    QTest::newRow("shift upwards") << u"5;S3"_s << QList<int>{3, 4, 5} << 3;
    // Shift+clicks measure from the anchor of the last plain or Ctrl click. Here 3 sets the
    // anchor, S5 selects 3..5, and S1 selects 1..3 and drops 4 and 5.
    QTest::newRow("shift again from same anchor") << u"3;S5;S1"_s << QList<int>{1, 2, 3} << 1;
    // A plain Shift+click replaces the whole selection with the range. Here row 1 and row 7 are
    // selected, S9 selects 7..9, and row 1 is dropped.
    QTest::newRow("shift drops rows outside range") << u"1;C7;S9"_s << QList<int>{7, 8, 9} << 9;
    QTest::newRow("ctrl shift keeps rows outside") << u"1;C7;CS9"_s << QList<int>{1, 7, 8, 9} << 9;
    // C6 moves the anchor to 6, so S4 selects 4..6 and row 2 is dropped.
    QTest::newRow("ctrl sets the anchor") << u"2;C6;S4"_s << QList<int>{4, 5, 6} << 4;
    // With nothing clicked before, a Shift+click acts like a plain click on that row.
    QTest::newRow("shift without anchor") << u"S3"_s << QList<int>{3} << 3;
    // A click on the empty area under the rows leaves the selection and the current row as the
    // Ctrl click made them.
    QTest::newRow("click below rows changes nothing") << u"2;C5;B"_s << QList<int>{2, 5} << 5;
}

// Ten rows, the clicks replayed through the viewport, then the model's view of the selection is
// checked against what is actually painted.
void GridSelectionTest::mouseRules()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(10);
    fixture.playClicks(clicks);

    // selectedRows() returns a std::vector, so it is copied into a QList to compare it with the
    // data column of the same type.
    const std::vector<int> rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), selected);
    QCOMPARE(fixture.grid->selectedCount(), selected.size());
    QCOMPARE(fixture.grid->currentRow(), current);
    // Selected rows are drawn in the highlight colours, the others in the view's own.
    const QAbstractItemModel *model = fixture.grid->model();
    const QColor highlight = fixture.grid->palette().color(QPalette::Active, QPalette::Highlight);
    // The grab is taken after the clicks, so it shows what the view paints for the final selection
    // state.
    const QImage drawn = fixture.grid->viewport()->grab().toImage();
    for (int row = 0; row < 10; ++row) {
        // Column 4 of each row is sampled at a point just inside the cell's left edge, on its
        // middle line.
        const QRect cell = fixture.grid->visualRect(model->index(row, 4));
        const QColor background = drawn.pixelColor(cell.left() + 2, cell.center().y());
        // Selected rows must match the active highlight colour exactly, and unselected rows must
        // not, so a stale highlight fails here too.
        QCOMPARE(background == highlight, selected.contains(row));
    }
    // The focus frame sits on the current row.
    QCOMPARE(fixture.grid->currentIndex().row(), current);
}

// Ctrl+A selects every row without moving the current row, and the usual click rules then act on
// that selection.
void GridSelectionTest::selectAllIsOneRange()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(7);
    fixture.playClicks(u"2;C5"_s);
    fixture.grid->setFocus(Qt::OtherFocusReason);

    QTest::keyClick(fixture.grid.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fixture.grid->selectedCount(), 7);
    // Row 5 was current from the Ctrl click before select-all, and it stays current.
    QCOMPARE(fixture.grid->currentRow(), 5);
    // One range, whole rows: a sort then moves it as one piece.
    const QItemSelection ranges = fixture.grid->selectionModel()->selection();
    // The selection must be one range covering every model column, not one range per row or a
    // range over the visible columns only.
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().width(), fixture.model->columnCount());

    // The rules go on from there: Ctrl+click takes one row out, Shift+click starts from it.
    fixture.playClicks(u"C3"_s);
    // Ctrl+click on row 3 removes it from the full selection and makes it both the current row and
    // the anchor.
    std::vector<int> rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), (QList<int>{0, 1, 2, 4, 5, 6}));
    QCOMPARE(fixture.grid->currentRow(), 3);
    // S1 measures from anchor 3, so rows 1..3 are selected, and a plain Shift+click drops the
    // rest.
    fixture.playClicks(u"S1"_s);
    rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), (QList<int>{1, 2, 3}));

    // An empty table has nothing to select.
    fixture.model->clearRows();
    // After clearRows() there is no row to select, and Ctrl+A must not create a current row.
    QTest::keyClick(fixture.grid.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fixture.grid->selectedCount(), 0);
    QCOMPARE(fixture.grid->currentRow(), -1);
}

// Right and middle presses on row 4 must neither select it nor make it current; rows 1..2 stay
// selected and row 2 stays current.
void GridSelectionTest::otherButtonsSelectNothing()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(5);
    fixture.playClicks(u"1;S2"_s);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // Each button presses in a different column, so the second pass proves that the frame
        // follows every press and not just the first.
        const int column = button == Qt::RightButton ? 3 : 6;
        const QRect rect = fixture.grid->visualRect(fixture.model->index(4, column));
        QTest::mouseClick(fixture.grid->viewport(), button, {}, rect.center());
        QCOMPARE(fixture.grid->currentRow(), 2);
        QCOMPARE(fixture.grid->selectedCount(), 2);
        // The focus frame stays on the current row, in the column pressed.
        QCOMPARE(fixture.grid->currentIndex(), fixture.model->index(2, column));
    }
}

// Rows are named by their "№" text because deleting shifts indexes. In the first row, the clicks
// select indexes 1, 3, 6 and 5, with 5 current and anchored. Deleting 0, 3 and 6 leaves "2" and
// "6" selected and "6" current, and a Shift+click on "5" ranges from anchor "6".
void GridSelectionTest::deletingKeepsTheRowsThatStay_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<QStringList>("selected"); // "№" of the selected rows afterwards
    QTest::addColumn<QString>("current");      // "№" of the current row, empty for none
    QTest::addColumn<QString>("anchorTo");     // a Shift+click afterwards, on the row of this "№"
    QTest::addColumn<QStringList>("extended"); // and what it selects

    // Rows "1".."8" at indexes 0..7.
    QTest::newRow("others deleted around the selection")
        << u"1;C3;C6;C5"_s << QList<int>{0, 3, 6} << QStringList{u"2"_s, u"6"_s} << u"6"_s
        << u"5"_s << QStringList{u"5"_s, u"6"_s};
    // The clicks 2;S4 select "3".."5" with "5" current. Deleting index 4 removes "5", so no row is
    // current, while the anchor "3" stays, and S on "2" gives "2".."3".
    QTest::newRow("current row deleted")
        << u"2;S4"_s << QList<int>{4, 7} << QStringList{u"3"_s, u"4"_s} << QString()
        << u"2"_s << QStringList{u"2"_s, u"3"_s};
    // The clicks 5;S2 anchor on "6" and make "3" current. Deleting "6" removes the anchor, so a
    // Shift+click on "8" selects only "8", as with no anchor.
    QTest::newRow("anchor deleted, current stays")
        << u"5;S2"_s << QList<int>{5} << QStringList{u"3"_s, u"4"_s, u"5"_s} << u"3"_s
        << u"8"_s << QStringList{u"8"_s};
    // The clicks 1;S3;C2 leave "2", "4" and current, unselected "3" as the anchor. Deleting "2"
    // keeps "3" current and anchored, so S on "5" selects "3".."5".
    QTest::newRow("unselected current stays")
        << u"1;S3;C2"_s << QList<int>{1} << QStringList{u"4"_s} << u"3"_s
        << u"5"_s << QStringList{u"3"_s, u"4"_s, u"5"_s};
}

// After the clicks and the deletion, the selection and current row are compared by "№" text, then
// a Shift+click probes where the anchor ended up.
void GridSelectionTest::deletingKeepsTheRowsThatStay()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, deleted);
    QFETCH(QStringList, selected);
    QFETCH(QString, current);
    QFETCH(QString, anchorTo);
    QFETCH(QStringList, extended);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(8);
    fixture.playClicks(clicks);
    // Indexes refer to the rows as they were before the deletion, as the expected results in the
    // data show.
    fixture.grid->deleteRows(std::vector<int>(deleted.begin(), deleted.end()));

    // Turns row indexes into the texts of column 0; cellText takes the column first, then the row.
    const auto numbersOf = [&](const std::vector<int> &rows) {
        QStringList numbers;
        for (int row : rows)
            numbers.append(fixture.model->cellText(0, row));
        return numbers;
    };
    QCOMPARE(numbersOf(fixture.grid->selectedRows()), selected);
    QCOMPARE(fixture.grid->selectedCount(), selected.size());
    // An empty expected "№" means the current row was deleted and none replaces it.
    if (current.isEmpty())
        QCOMPARE(fixture.grid->currentRow(), -1);
    else
        QCOMPARE(fixture.model->cellText(0, fixture.grid->currentRow()), current);
    // The anchor stayed on its measurement, or went with it.
    const int target = int(fixture.column(0).indexOf(anchorTo));
    fixture.playClicks(u"S"_s + QString::number(target));
    QCOMPARE(numbersOf(fixture.grid->selectedRows()), extended);
}

// clearRows() must drop the current row, the selection and the anchor, not merely leave them
// pointing past the end.
void GridSelectionTest::clearingForgetsCurrentRowAndSelection()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(6);
    fixture.playClicks(u"1;S4"_s);
    QCOMPARE(fixture.grid->selectedCount(), 4);

    fixture.model->clearRows();
    QCOMPARE(fixture.grid->currentRow(), -1);
    QCOMPARE(fixture.grid->selectedCount(), 0);
    // A later load starts from nothing: a Shift+click has no anchor left from before.
    fixture.numberedRows(6);
    QCOMPARE(fixture.grid->currentRow(), -1);
    fixture.playClicks(u"S3"_s);
    const std::vector<int> rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), QList<int>{3});
}

// Rows appended in one update after a click must not be selected, and they must not move the
// current row.
void GridSelectionTest::appendingSelectsNothing()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(3);
    fixture.playClicks(u"1"_s);
    // The append happens between beginUpdate() and endUpdate(), as a load would do it.
    fixture.model->beginUpdate();
    fixture.model->appendRows(4);
    fixture.model->endUpdate();
    QCOMPARE(fixture.model->rowCount(), 7);
    // Row 1 keeps its index, because the new rows go after the existing three.
    QCOMPARE(fixture.grid->currentRow(), 1);
    const std::vector<int> rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), QList<int>{1});
}

// tableDoubleClicked is emitted on every double click, even one below the rows; only a double
// click on a row changes the current row.
void GridSelectionTest::doubleClickReportsCurrentRow()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(5);
    // The spy counts emissions cumulatively, so the later checks expect 2 and then 3.
    QSignalSpy spy(fixture.grid.get(), &MeasurementGrid::tableDoubleClicked);

    // Below the rows with no current row: the notification comes, no row is current.
    fixture.doubleClickAt(fixture.belowRows());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(fixture.grid->currentRow(), -1);

    fixture.doubleClickRow(3);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(fixture.grid->currentRow(), 3);

    // Below the rows again: the current row stays the one of the last click.
    fixture.doubleClickAt(fixture.belowRows());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(fixture.grid->currentRow(), 3);
}

// A window is built by hand instead of using the fixture, so that a line edit follows the grid in
// the tab chain; the layout reparents both widgets to the window.
void GridSelectionTest::tabLeavesTheTable()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The model is built from the basic table definition, with the fixture's date setting.
    MeasurementModel rows(definitionOf(TableKind::Basic), GridFixture::dayMonthYear());
    auto *grid = new MeasurementGrid(rows);
    auto *next = new QLineEdit;
    layout->addWidget(grid);
    layout->addWidget(next);
    // Three rows are appended through the grid's model, and no row is clicked.
    grid->tableModel().appendRows(3);
    window.show();
    window.activateWindow();
    // Focus and key events only reach the widgets reliably once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    grid->setFocus(Qt::OtherFocusReason);
    QVERIFY(grid->hasFocus());
    // Focus alone makes no row current.
    QCOMPARE(grid->currentRow(), -1);
    // Tab must move focus to the next widget instead of moving the current cell inside the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
}

// Shift+Down grows the selection from the clicked anchor, and a plain arrow collapses it to the
// new current row.
void GridSelectionTest::shiftArrowExtendsFromAnchor()
{
    GridFixture fixture;
    QVERIFY(fixture.exposed());
    fixture.numberedRows(8);
    fixture.playClicks(u"2"_s);
    // From anchor 2, two Shift+Down presses select 2..4 and make 4 current.
    QTest::keyClick(fixture.grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(fixture.grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    std::vector<int> rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), (QList<int>{2, 3, 4}));
    QCOMPARE(fixture.grid->currentRow(), 4);

    // A plain Up from row 4 makes 3 current and replaces the selection with just row 3, the same
    // as a plain click would.
    QTest::keyClick(fixture.grid.get(), Qt::Key_Up);
    rows = fixture.grid->selectedRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), QList<int>{3});
    QCOMPARE(fixture.grid->currentRow(), 3);
}

void GridSelectionTest::typedTextMovesNothing_data()
{
    QTest::addColumn<QList<int>>("clickedRows"); // a click, then Shift+clicks
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");

    // Rows numbered "1" to "8"; column 3 holds "a" to "h". A search would go to the row whose
    // text in the clicked column starts with what was typed.
    QTest::newRow("digit, no current row") << QList<int>{} << 0 << u"5"_s;
    // Clicking row 1 in column 0 and typing "6" would jump to row 5 if keyboard search were
    // active.
    QTest::newRow("digit after a click") << QList<int>{1} << 0 << u"6"_s;
    // Column 3 holds "a".."h", so "ce" would reach the "c" row or the "e" row if typing searched.
    QTest::newRow("letters after a click") << QList<int>{1} << 3 << u"ce"_s;
    // A click on 2, then Shift+click on 4, selects 2..4, which typing must not collapse.
    QTest::newRow("letter after a selection") << QList<int>{2, 4} << 3 << u"g"_s;
}

// Snapshots the current row, the selection and the frame index, types the text, and requires all
// three to be unchanged.
void GridSelectionTest::typedTextMovesNothing()
{
    QFETCH(QList<int>, clickedRows);
    QFETCH(int, column);
    QFETCH(QString, typed);

    GridFixture fixture;
    QVERIFY(fixture.exposed());
    MeasurementGrid &grid = *fixture.grid;
    fixture.numberedRows(8);
    for (int row = 0; row < 8; ++row)
        grid.tableModel().setCellText(3, row, QString(QChar(u'a' + row)));
    grid.setFocus(Qt::OtherFocusReason);
    // The first click has no modifiers and each later one has Shift, so a list {2, 4} selects
    // 2..4; an empty list clicks nothing and leaves no current row.
    Qt::KeyboardModifiers modifiers;
    for (int row : clickedRows) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.visualRect(grid.model()->index(row, column)).center());
        modifiers = Qt::ShiftModifier;
    }
    // The state is captured after the clicks and before any typing, so only the typed keys can
    // change it.
    const int current = grid.currentRow();
    const std::vector<int> selected = grid.selectedRows();
    const QModelIndex frame = grid.currentIndex();

    for (const QChar c : typed)
        QTest::keyClick(&grid, c.toLatin1());
    QCOMPARE(grid.currentRow(), current);
    QVERIFY(grid.selectedRows() == selected);
    // The focus frame is drawn at the view's current index: it stays too.
    QCOMPARE(grid.currentIndex(), frame);
}

QTEST_MAIN(GridSelectionTest)
#include "tst_gridselection.moc"
