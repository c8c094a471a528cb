/*
 * Checks MeasurementModel as a Qt item model through loads, sorts, deletions, row swaps and
 * batches, using QAbstractItemModelTester, persistent indexes, QItemSelectionModel and proxy
 * models. Helpers in the anonymous namespace resolve the basic table's columns once from its
 * TableDefinition. They also load rows between beginUpdate and endUpdate, the way a load does. The
 * tests show that sort and deleteRows carry persistent indexes and selections along with their
 * measurements, without a reset. They also show that endUpdate announces a batch's changes
 * afterwards: one reset, one insert or one dataChanged, depending on what the batch did.
 */
#include "platform/regionalsettings.h"
#include "tables/measurementmodel.h"
#include "tables/tabledefinition.h"

#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Bound during static initialization. The column constants below read it, and definitions in one
// file initialise in order, so it has to stay above them.
const TableDefinition &kBasic = definitionOf(TableKind::Basic);

// The basic table's column of that header.
int columnHeaded(const QString &header)
{
    // Walks the columns left to right and returns the first whose header matches exactly, or -1
    // when none does.
    for (int column = 0; column < kBasic.columnCount(); ++column) {
        if (kBasic.columns[column].header == header)
            return column;
    }
    return -1;
}

// Resolved once, before any test slot runs. kWorks and kVelocity give the sort tests one text
// column and one number column.
const int kNumber = kBasic.rowNumberColumn;
const int kDate = kBasic.dateColumn;
const int kWorks = columnHeaded(u"Зав-сть"_s);    // alphabetic
const int kVelocity = columnHeaded(u"V, м/с"_s); // numeric
const int kFirstReading = kBasic.firstReadingColumn;

std::unique_ptr<MeasurementModel> basicModel()
{
    // A fresh basic-table model with default regional settings, held on the heap so one pointer
    // can be handed to testers, selection models and proxies.
    return std::make_unique<MeasurementModel>(kBasic, RegionalSettings());
}

// Rows as a load writes them, in one batch: "№", date, works, velocity, first reading.
void load(MeasurementModel &model, const QList<QStringList> &rows)
{
    // beginUpdate comes first so that the clear, the appends and every write fall into one batch.
    // As batchEndAnnouncesWhatChanged shows, such a batch ends in a single modelReset.
    model.beginUpdate();
    model.clearRows();
    // Rows are appended before any write. setCellText takes the column first, then the row. Each
    // entry of rows needs at least five cells, which are read by position.
    model.appendRows(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &cells = rows[row];
        model.setCellText(kNumber, row, cells[0]);
        model.setCellText(kDate, row, cells[1]);
        model.setCellText(kWorks, row, cells[2]);
        model.setCellText(kVelocity, row, cells[3]);
        model.setCellText(kFirstReading, row, cells[4]);
    }
    model.endUpdate();
}

// Each sort column orders these rows differently. Velocities are 30, 10, 20 and the non-number x;
// works are c, a, b, d. The dates sorted as text would give 2, 3, 1, 4, but the expected date
// order is 4, 2, 1, 3: by calendar, with the non-date abc first.
const QList<QStringList> kRows = {
    {u"1"_s, u"15.03.2019"_s, u"c"_s, u"30"_s, u"r1"_s},
    {u"2"_s, u"01.02.2019"_s, u"a"_s, u"10"_s, u"r2"_s},
    {u"3"_s, u"02.01.2020"_s, u"b"_s, u"20"_s, u"r3"_s},
    {u"4"_s, u"abc"_s, u"d"_s, u"x"_s, u"r4"_s},
};

// Inside a batch, rowCount() with no argument also counts rows not yet announced to views, which
// rowCount(QModelIndex()) leaves out (see the batch deletion below). So this reads every stored
// row.
QStringList columnTexts(const MeasurementModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.cellText(column, row));
    return texts;
}

// Rows "1".."count" with the given works texts, as a load writes them.
void loadNumbered(MeasurementModel &model, int count)
{
    // Row r gets № r + 1, works w<r+1>, velocity r + 1 and reading r<r+1>, all under one date. For
    // a count of 3, the № column reads 1, 2, 3.
    QList<QStringList> rows;
    for (int row = 0; row < count; ++row) {
        const QString number = QString::number(row + 1);
        rows.append({number, u"01.01.2020"_s, u"w"_s + number, number, u"r"_s + number});
    }
    load(model, rows);
}

// The "№" of the measurements in the selection's rows, top to bottom.
QStringList selectedNumbers(const QItemSelectionModel &selection)
{
    // selectedRows gives one index per fully selected row, in the selection's own order. The
    // numbers are therefore sorted as integers, since as text 10 would come before 2.
    QStringList numbers;
    for (const QModelIndex &index : selection.selectedRows(kNumber))
        numbers.append(index.data().toString());
    std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) {
        return a.toInt() < b.toInt();
    });
    return numbers;
}

} // namespace

// Each private slot runs as one test. A slot ending in _data fills the rows its namesake reads
// with QFETCH.
class MeasurementModelTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsQtsContractThroughEveryChange();
    void persistentIndexesStayOnTheirMeasurements_data();
    void persistentIndexesStayOnTheirMeasurements();
    void otherViewsFollowASort();
    void rowsThatStayKeepTheirIndexes_data();
    void rowsThatStayKeepTheirIndexes();
    void selectionFollowsSortAndDelete();
    void proxiesReachTheStableSort_data();
    void proxiesReachTheStableSort();
    void batchEndAnnouncesWhatChanged_data();
    void batchEndAnnouncesWhatChanged();
};

void MeasurementModelTest::keepsQtsContractThroughEveryChange()
{
    // The tester checks every signal and answer of both models as they change; a fault
    // fails this test through Qt Test.
    auto model = basicModel();
    // A second model, filled later, to trade rows with through swapRows.
    auto loaded = basicModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester loadedTester(loaded.get(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Every column type is sorted both ways under the tester: numbers, dates, text and the №
    // column.
    load(*model, kRows);
    for (int column : {kVelocity, kDate, kWorks, kNumber}) {
        model->sort(column, Qt::AscendingOrder);
        model->sort(column, Qt::DescendingOrder);
    }
    // Of the four rows, 0 and 2 go. Row 99 lies outside and is passed over, which leaves 2 rows.
    model->deleteRows({0, 2, 99});
    QCOMPARE(model->rowCount(QModelIndex()), 2);
    model->setCellText(kWorks, 1, u"e"_s);
    // An empty list and a negative row delete nothing, so the count is still 2.
    model->deleteRows({});
    model->deleteRow(-1);
    QCOMPARE(model->rowCount(QModelIndex()), 2);

    // loaded gets three rows. swapRows trades the whole contents, so the counts become 3 here and
    // 2 there.
    load(*loaded, kRows.mid(0, 3));
    model->swapRows(*loaded);
    QCOMPARE(model->rowCount(QModelIndex()), 3);
    QCOMPARE(loaded->rowCount(QModelIndex()), 2);

    // Sorts and appends share one batch. The three rows plus two appended give 5 once the batch
    // ends.
    model->beginUpdate();
    model->sort(kVelocity, Qt::DescendingOrder);
    model->appendRows(2);
    model->sort(kNumber, Qt::AscendingOrder);
    model->endUpdate();
    QCOMPARE(model->rowCount(QModelIndex()), 5);

    // Removals inside a batch: of rows the views know at once, run by run; of appended
    // rows they do not know yet, without a word.
    model->beginUpdate();
    // Views know rows 0 to 4, and rows 5 to 7 are new. Of the known rows, 0, 1, 3 and 4 go in the
    // runs 0..1 and 3..4, leaving the views 1 row. New rows 6 and 7 go unannounced, leaving row 5.
    // rowCount() counts both survivors, 2, and endUpdate then announces the one appended row.
    model->appendRows(3);
    model->deleteRows({6, 4, 0, 1, 7, 3});
    QCOMPARE(model->rowCount(QModelIndex()), 1);
    QCOMPARE(model->rowCount(), 2);
    model->endUpdate();
    QCOMPARE(model->rowCount(QModelIndex()), 2);

    // Outside a batch, clearing and appending reach the views at once.
    model->clearRows();
    QCOMPARE(model->rowCount(QModelIndex()), 0);
    model->appendRows(3);
    QCOMPARE(model->rowCount(QModelIndex()), 3);

    // Many runs in one call.
    loadNumbered(*model, 40);
    // Indexes 0, 3, ..., 39 are 14 single-row runs, so 40 - 14 = 26 rows remain. № 1 and № 40 are
    // among the deleted, which leaves № 2 first and № 39 last.
    std::vector<int> everyThird;
    for (int row = 0; row < 40; row += 3)
        everyThird.push_back(row);
    model->deleteRows(everyThird);
    QCOMPARE(model->rowCount(QModelIndex()), 26);
    QCOMPARE(model->cellText(kNumber, 0), u"2"_s);
    QCOMPARE(model->cellText(kNumber, 25), u"39"_s);
}

void MeasurementModelTest::persistentIndexesStayOnTheirMeasurements_data()
{
    // Each row gives the sort column, the order, whether the sort runs inside an open batch, and
    // the № order expected for kRows.
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<QStringList>("numbers"); // "№" top to bottom after the sort

    // x is no number and sorts before 10, 20 and 30 in ascending order. Descending is the exact
    // reverse, with x last.
    QTest::newRow("numeric ascending") << kVelocity << Qt::AscendingOrder << false
                                       << QStringList{u"4"_s, u"2"_s, u"3"_s, u"1"_s};
    QTest::newRow("numeric descending") << kVelocity << Qt::DescendingOrder << false
                                        << QStringList{u"1"_s, u"3"_s, u"2"_s, u"4"_s};
    QTest::newRow("alphabetic") << kWorks << Qt::AscendingOrder << false
                                << QStringList{u"2"_s, u"3"_s, u"1"_s, u"4"_s};
    QTest::newRow("date") << kDate << Qt::AscendingOrder << false
                          << QStringList{u"4"_s, u"2"_s, u"1"_s, u"3"_s};
    // Works descending are d, c, b, a, which is № 4, 1, 3, 2.
    QTest::newRow("inside a batch") << kWorks << Qt::DescendingOrder << true
                                    << QStringList{u"4"_s, u"1"_s, u"3"_s, u"2"_s};
}

void MeasurementModelTest::persistentIndexesStayOnTheirMeasurements()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, inBatch);
    QFETCH(QStringList, numbers);

    auto model = basicModel();
    load(*model, kRows);
    // One index per row, on a shown and on a hidden column.
    std::vector<QPersistentModelIndex> works;
    std::vector<QPersistentModelIndex> readings;
    for (int row = 0; row < model->rowCount(); ++row) {
        works.emplace_back(model->index(row, kWorks));
        readings.emplace_back(model->index(row, kFirstReading));
    }

    // Opening a batch first shows that sort moves rows and persistent indexes at once, before
    // endUpdate.
    if (inBatch)
        model->beginUpdate();
    model->sort(column, order);
    QCOMPARE(columnTexts(*model, kNumber), numbers);
    // Index i was taken on the i-th row of kRows. After the sort it must still show that row's
    // works and reading, and its row must be where that measurement's № now stands.
    for (int row = 0; row < int(kRows.size()); ++row) {
        QCOMPARE(works[row].data().toString(), kRows[row][2]);
        QCOMPARE(works[row].column(), kWorks);
        QCOMPARE(readings[row].data().toString(), kRows[row][4]);
        QCOMPARE(model->cellText(kNumber, readings[row].row()), kRows[row][0]);
    }
    if (inBatch)
        model->endUpdate();
    // The index is still valid after a batch that only sorted. A reset at endUpdate would have
    // dropped it.
    QCOMPARE(works[0].data().toString(), u"c"_s);
}

void MeasurementModelTest::otherViewsFollowASort()
{
    // What a second view keeps of the model: a current index of Qt's own selection model,
    // and a proxy model's persistent index, here through a filter that hides "b".
    auto model = basicModel();
    load(*model, kRows);
    // The current index sits on row 0 (works c) without selecting it.
    QItemSelectionModel selection(model.get());
    selection.setCurrentIndex(model->index(0, kWorks), QItemSelectionModel::NoUpdate);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setFilterKeyColumn(kWorks);
    // Keeps single-character works other than b: c, a and d in source order, so proxy row 1 is a.
    proxy.setFilterRegularExpression(u"^[^b]$"_s);
    QCOMPARE(proxy.rowCount(), 3);
    const QPersistentModelIndex throughProxy(proxy.index(1, kWorks));
    QCOMPARE(throughProxy.data().toString(), u"a"_s);

    // Velocity ascending orders the source rows d, a, b, c. So c moves to row 3, and the proxy,
    // dropping b, shows d, a, c.
    model->sort(kVelocity, Qt::AscendingOrder);

    QCOMPARE(selection.currentIndex().data().toString(), u"c"_s);
    QCOMPARE(selection.currentIndex().row(), 3);
    QCOMPARE(throughProxy.data().toString(), u"a"_s);
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.index(row, kWorks).data().toString());
    QCOMPARE(shown, (QStringList{u"d"_s, u"a"_s, u"c"_s}));
}

void MeasurementModelTest::rowsThatStayKeepTheirIndexes_data()
{
    QTest::addColumn<QList<int>>("deleted"); // row indexes of "1".."8", in the order given
    QTest::addColumn<bool>("inBatch");

    QTest::newRow("one row") << QList<int>{2} << false;
    QTest::newRow("first and last") << QList<int>{7, 0} << false;
    QTest::newRow("a block") << QList<int>{3, 4, 5} << false;
    QTest::newRow("scattered runs, any order") << QList<int>{6, 1, 2, 4} << false;
    // Duplicates count once, and -1 and 8 lie outside rows 0..7. Only rows 0 and 5 (№ 1 and 6) go.
    QTest::newRow("repeats and outside rows") << QList<int>{5, 5, -1, 8, 0} << false;
    QTest::newRow("inside a batch") << QList<int>{1, 6, 5} << true;
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << false;
}

void MeasurementModelTest::rowsThatStayKeepTheirIndexes()
{
    QFETCH(QList<int>, deleted);
    QFETCH(bool, inBatch);

    auto model = basicModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    loadNumbered(*model, 8);
    // One index per row, on a shown and on a hidden column.
    std::vector<QPersistentModelIndex> works;
    std::vector<QPersistentModelIndex> readings;
    for (int row = 0; row < 8; ++row) {
        works.emplace_back(model->index(row, kWorks));
        readings.emplace_back(model->index(row, kFirstReading));
    }
    // Deletion has to remove rows in place. A reset would invalidate every persistent index,
    // including those of rows that stay.
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    if (inBatch)
        model->beginUpdate();
    // deleteRows takes a std::vector, so the QList is copied into one.
    model->deleteRows(std::vector<int>(deleted.begin(), deleted.end()));
    if (inBatch)
        model->endUpdate();

    QCOMPARE(resets.count(), 0);
    QStringList remaining;
    for (int row = 0; row < 8; ++row) {
        const QString number = QString::number(row + 1);
        // deleted holds row indexes from before the call, so they are matched against the original
        // row.
        if (deleted.contains(row)) {
            QVERIFY2(!works[row].isValid() && !readings[row].isValid(), qPrintable(number));
            continue;
        }
        remaining.append(number);
        // Still valid, still on the same measurement, now at its new row.
        QVERIFY2(works[row].isValid() && readings[row].isValid(), qPrintable(number));
        QCOMPARE(works[row].data().toString(), u"w"_s + number);
        QCOMPARE(readings[row].data().toString(), u"r"_s + number);
        // A survivor's new row is the number of survivors above it. For example, deleting {2}
        // moves № 4 from row 3 to row 2.
        QCOMPARE(works[row].row(), int(remaining.size()) - 1);
        QCOMPARE(readings[row].column(), kFirstReading);
    }
    QCOMPARE(columnTexts(*model, kNumber), remaining);
}

void MeasurementModelTest::selectionFollowsSortAndDelete()
{
    // Qt's own selection model over the model, rows selected whole, as any view keeps it.
    auto model = basicModel();
    loadNumbered(*model, 6);
    // Velocities by № are 1→60, 2→20, 3→50, 4→10, 5→40, 6→30. The rows selected below are № 2, 4
    // and 5, with № 5 current.
    const QStringList velocities{u"60"_s, u"20"_s, u"50"_s, u"10"_s, u"40"_s, u"30"_s};
    for (int r = 0; r < 6; ++r)
        model->setCellText(kVelocity, r, velocities[r]);
    QItemSelectionModel selection(model.get());
    const auto row = [&](int r) { return model->index(r, kWorks); };
    selection.select(row(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(QItemSelection(row(3), row(4)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(row(4), QItemSelectionModel::NoUpdate);

    // Descending velocity moves № 2, 4 and 5 to rows 4, 5 and 2, and the selection and current
    // index follow them.
    model->sort(kVelocity, Qt::DescendingOrder);
    QCOMPARE(columnTexts(*model, kNumber),
             (QStringList{u"1"_s, u"3"_s, u"5"_s, u"6"_s, u"2"_s, u"4"_s}));
    QCOMPARE(selectedNumbers(selection), (QStringList{u"2"_s, u"4"_s, u"5"_s}));
    QCOMPARE(selection.currentIndex().data().toString(), u"w5"_s);

    // "1" at the top, and "6" with the selected "2": two runs, one cutting into a selected
    // block whose other row ("4") stays selected.
    model->deleteRows({3, 0, 4});
    QCOMPARE(columnTexts(*model, kNumber), (QStringList{u"3"_s, u"5"_s, u"4"_s}));
    QCOMPARE(selectedNumbers(selection), (QStringList{u"4"_s, u"5"_s}));
    QCOMPARE(selection.currentIndex().data().toString(), u"w5"_s);
    QCOMPARE(selection.currentIndex().row(), 1);
}

void MeasurementModelTest::proxiesReachTheStableSort_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("numbers");

    // Velocities 2, 1, 2, 1, 2, 1: equal keys keep the order of the file, either way.
    QTest::newRow("ascending") << Qt::AscendingOrder
                               << QStringList{u"2"_s, u"4"_s, u"6"_s, u"1"_s, u"3"_s, u"5"_s};
    // Descending is not the reverse of ascending: within each velocity the file order, 1, 3, 5 or
    // 2, 4, 6, holds.
    QTest::newRow("descending") << Qt::DescendingOrder
                                << QStringList{u"1"_s, u"3"_s, u"5"_s, u"2"_s, u"4"_s, u"6"_s};
}

void MeasurementModelTest::proxiesReachTheStableSort()
{
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, numbers);

    auto model = basicModel();
    loadNumbered(*model, 6);
    // Rows № 1, 3 and 5 get velocity 2, and rows № 2, 4 and 6 get 1.
    for (int row = 0; row < 6; ++row)
        model->setCellText(kVelocity, row, row % 2 == 0 ? u"2"_s : u"1"_s);
    // № 3 starts at row 2. Ascending moves it to row 4, descending to row 1.
    const QPersistentModelIndex third(model->index(2, kWorks));
    // A proxy hands sort() on to its source: the rows themselves are reordered.
    QIdentityProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.sort(kVelocity, order);
    QCOMPARE(columnTexts(*model, kNumber), numbers);
    QCOMPARE(third.data().toString(), u"w3"_s);
    // An identity proxy maps rows one to one, so the moved index's row reads the same measurement
    // through the proxy.
    QCOMPARE(proxy.index(third.row(), kNumber).data().toString(), u"3"_s);
}

void MeasurementModelTest::batchEndAnnouncesWhatChanged_data()
{
    // Each row gives whether the batch clears first, how many rows it appends, whether it writes
    // to an old row, and how many of each signal endUpdate should emit.
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<int>("appended");
    QTest::addColumn<bool>("writeOldRow");
    QTest::addColumn<int>("resets");
    QTest::addColumn<int>("inserts");
    QTest::addColumn<int>("changes");

    QTest::newRow("a load: clear and fill") << true << 3 << false << 1 << 0 << 0;
    // Two appended rows are announced with a single rowsInserted.
    QTest::newRow("appended rows") << false << 2 << false << 0 << 1 << 0;
    QTest::newRow("appended rows and a cell") << false << 2 << true << 0 << 1 << 1;
    // A write to an existing row inside a batch arrives as one dataChanged at the end.
    QTest::newRow("a cell only") << false << 0 << true << 0 << 0 << 1;
    QTest::newRow("nothing") << false << 0 << false << 0 << 0 << 0;
}

void MeasurementModelTest::batchEndAnnouncesWhatChanged()
{
    QFETCH(bool, clearFirst);
    QFETCH(int, appended);
    QFETCH(bool, writeOldRow);
    QFETCH(int, resets);
    QFETCH(int, inserts);
    QFETCH(int, changes);

    auto model = basicModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The three rows are announced before the spies start, so only the batch's signals are
    // counted.
    loadNumbered(*model, 3);
    const QPersistentModelIndex second(model->index(1, kWorks));
    QSignalSpy resetSpy(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy insertSpy(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changeSpy(model.get(), &QAbstractItemModel::dataChanged);

    model->beginUpdate();
    if (clearFirst)
        model->clearRows();
    model->appendRows(appended);
    if (writeOldRow)
        model->setCellText(kWorks, 1, u"new"_s);
    // Nothing is announced while the batch is open.
    QCOMPARE(resetSpy.count() + insertSpy.count() + changeSpy.count(), 0);
    model->endUpdate();

    QCOMPARE(resetSpy.count(), resets);
    QCOMPARE(insertSpy.count(), inserts);
    QCOMPARE(changeSpy.count(), changes);
    // A clear drops the three loaded rows. Clear plus 3 appended gives 3 rows, and 2 appended to
    // the old rows gives 5.
    const int rows = (clearFirst ? 0 : 3) + appended;
    QCOMPARE(model->rowCount(QModelIndex()), rows);
    // Only a reset lets go of what views hold of the rows before.
    QCOMPARE(second.isValid(), resets == 0);
    // After a clear the old row is gone, so its text is checked only when nothing was cleared.
    if (!clearFirst)
        QCOMPARE(second.data().toString(), writeOldRow ? u"new"_s : u"w2"_s);
}

QTEST_MAIN(MeasurementModelTest)
#include "tst_measurementmodel.moc"
