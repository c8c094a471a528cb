#include "platform/regionalsettings.h"
#include "tables/measurementmodel.h"
#include "tables/tabledefinition.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const TableDefinition &kBasic = definitionOf(TableKind::Basic);

// The basic table's column of that header.
int columnHeaded(const QString &header)
{
    for (int column = 0; column < kBasic.columnCount(); ++column) {
        if (kBasic.columns[column].header == header)
            return column;
    }
    return -1;
}

const int kNumber = kBasic.rowNumberColumn;
const int kDate = kBasic.dateColumn;
const int kWorks = columnHeaded(u"Зав-сть"_s);    // alphabetic
const int kVelocity = columnHeaded(u"V, м/с"_s); // numeric
const int kFirstReading = kBasic.firstReadingColumn;

std::unique_ptr<MeasurementModel> basicModel()
{
    return std::make_unique<MeasurementModel>(kBasic, RegionalSettings());
}

// Rows as a load writes them, in one batch: "№", date, works, velocity, first reading.
void load(MeasurementModel &model, const QList<QStringList> &rows)
{
    model.beginUpdate();
    model.clearRows();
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

const QList<QStringList> kRows = {
    {u"1"_s, u"15.03.2019"_s, u"c"_s, u"30"_s, u"r1"_s},
    {u"2"_s, u"01.02.2019"_s, u"a"_s, u"10"_s, u"r2"_s},
    {u"3"_s, u"02.01.2020"_s, u"b"_s, u"20"_s, u"r3"_s},
    {u"4"_s, u"abc"_s, u"d"_s, u"x"_s, u"r4"_s},
};

QStringList columnTexts(const MeasurementModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.cellText(column, row));
    return texts;
}

} // namespace

class MeasurementModelTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsQtsContractThroughEveryChange();
    void persistentIndexesStayOnTheirMeasurements_data();
    void persistentIndexesStayOnTheirMeasurements();
    void otherViewsFollowASort();
    void removedRowsLeaveNoIndexOnAnotherMeasurement();
};

void MeasurementModelTest::keepsQtsContractThroughEveryChange()
{
    // The tester checks every signal and answer of both models as they change; a fault
    // fails this test through Qt Test.
    auto model = basicModel();
    auto loaded = basicModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester loadedTester(loaded.get(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);

    load(*model, kRows);
    for (int column : {kVelocity, kDate, kWorks, kNumber}) {
        model->sortRows(column, Qt::AscendingOrder);
        model->sortRows(column, Qt::DescendingOrder);
    }
    model->deleteRows({0, 2, 99});
    QCOMPARE(model->rowCount(QModelIndex()), 2);
    model->setCellText(kWorks, 1, u"e"_s);

    load(*loaded, kRows.mid(0, 3));
    model->swapRows(*loaded);
    QCOMPARE(model->rowCount(QModelIndex()), 3);
    QCOMPARE(loaded->rowCount(QModelIndex()), 2);

    model->beginUpdate();
    model->sortRows(kVelocity, Qt::DescendingOrder);
    model->appendRows(2);
    model->sortRows(kNumber, Qt::AscendingOrder);
    model->endUpdate();
    QCOMPARE(model->rowCount(QModelIndex()), 5);

    model->clearRows();
    QCOMPARE(model->rowCount(QModelIndex()), 0);
    model->appendRows(3);
    QCOMPARE(model->rowCount(QModelIndex()), 3);
}

void MeasurementModelTest::persistentIndexesStayOnTheirMeasurements_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<QStringList>("numbers"); // "№" top to bottom after the sort

    QTest::newRow("numeric ascending") << kVelocity << Qt::AscendingOrder << false
                                       << QStringList{u"4"_s, u"2"_s, u"3"_s, u"1"_s};
    QTest::newRow("numeric descending") << kVelocity << Qt::DescendingOrder << false
                                        << QStringList{u"1"_s, u"3"_s, u"2"_s, u"4"_s};
    QTest::newRow("alphabetic") << kWorks << Qt::AscendingOrder << false
                                << QStringList{u"2"_s, u"3"_s, u"1"_s, u"4"_s};
    QTest::newRow("date") << kDate << Qt::AscendingOrder << false
                          << QStringList{u"4"_s, u"2"_s, u"1"_s, u"3"_s};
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

    if (inBatch)
        model->beginUpdate();
    model->sortRows(column, order);
    QCOMPARE(columnTexts(*model, kNumber), numbers);
    for (int row = 0; row < int(kRows.size()); ++row) {
        QCOMPARE(works[row].data().toString(), kRows[row][2]);
        QCOMPARE(works[row].column(), kWorks);
        QCOMPARE(readings[row].data().toString(), kRows[row][4]);
        QCOMPARE(model->cellText(kNumber, readings[row].row()), kRows[row][0]);
    }
    if (inBatch)
        model->endUpdate();
    QCOMPARE(works[0].data().toString(), u"c"_s);
}

void MeasurementModelTest::otherViewsFollowASort()
{
    // What a second view keeps of the model: a current index of Qt's own selection model,
    // and a proxy model's persistent index, here through a filter that hides "b".
    auto model = basicModel();
    load(*model, kRows);
    QItemSelectionModel selection(model.get());
    selection.setCurrentIndex(model->index(0, kWorks), QItemSelectionModel::NoUpdate);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setFilterKeyColumn(kWorks);
    proxy.setFilterRegularExpression(u"^[^b]$"_s);
    QCOMPARE(proxy.rowCount(), 3);
    const QPersistentModelIndex throughProxy(proxy.index(1, kWorks));
    QCOMPARE(throughProxy.data().toString(), u"a"_s);

    model->sortRows(kVelocity, Qt::AscendingOrder);

    QCOMPARE(selection.currentIndex().data().toString(), u"c"_s);
    QCOMPARE(selection.currentIndex().row(), 3);
    QCOMPARE(throughProxy.data().toString(), u"a"_s);
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.index(row, kWorks).data().toString());
    QCOMPARE(shown, (QStringList{u"d"_s, u"a"_s, u"c"_s}));
}

void MeasurementModelTest::removedRowsLeaveNoIndexOnAnotherMeasurement()
{
    auto model = basicModel();
    load(*model, kRows);
    // Removing rows resets the views: an index is then invalid, never on the row below.
    const QPersistentModelIndex third(model->index(2, kWorks));
    model->deleteRows({0});
    QVERIFY(!third.isValid() || third.data().toString() == u"b"_s);
    QCOMPARE(columnTexts(*model, kWorks), (QStringList{u"a"_s, u"b"_s, u"d"_s}));
}

QTEST_MAIN(MeasurementModelTest)
#include "tst_measurementmodel.moc"
