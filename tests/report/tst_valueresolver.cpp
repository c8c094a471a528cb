// The fields a report reads from either table, the readings field, and the data source's records.

#include "tests/support/faketable.h"

#include "platform/apperror.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "report/valueresolver.h"
#include "tables/tabledefinition.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The resolver of a build over the table's rows, copied as a build copies them.
ValueResolver resolverOf(const CellSource &table, TableKind kind, bool withReadings)
{
    // Capturing copies the rows up front. With withReadings false the reading columns are not
    // read, which is what lets a narrow table build in readingsNotCapturedWhenHidden.
    return ValueResolver(std::make_shared<const ReportRows>(ReportRows::capture(table, kind, withReadings)));
}

// The value is passed by reference and starts as initial. A name the resolver does not know
// therefore shows up as the initial value coming back unchanged.
QString resolve(const ValueResolver &resolver, int record, const QString &name, const QString &initial = QString())
{
    QString value = initial;
    resolver.frxReport1GetValue(name, value, record);
    return value;
}

// A reading row: the first `filled` reading cells hold 41xx, the rest stay empty; the
// first cell can be emptied on its own.
FakeTable readingsTable(TableKind kind, int filled, bool firstEmpty)
{
    FakeTable table(kind);
    const int firstReading = definitionOf(kind).firstReadingColumn;
    QList<std::pair<int, QString>> cells;
    // With filled = 2 the cells hold 4100 and 4101, and the other thirteen reading cells are empty
    // strings.
    for (int i = 0; i < TableDefinition::readingColumnCount; ++i)
        cells.append({firstReading + i, i < filled ? QString::number(4100 + i) : QString()});
    // Emptying the first cell after filling gives a row with later readings but no first one, the
    // case in which the readings field comes out empty.
    if (firstEmpty)
        cells[0].second.clear();
    table.addRow(u"r0"_s, cells);
    return table;
}

} // namespace

class TestValueResolver : public QObject
{
    Q_OBJECT

private slots:
    void fieldColumns_data();
    void fieldColumns();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void unknownNamesLeaveTheValue_data();
    void unknownNamesLeaveTheValue();
    void readings_data();
    void readings();
    void readingsNotCapturedWhenHidden();
    void rowsAsTheTableShowsThem();
    void captureIsASnapshot();
    void dataSourceNavigation_data();
    void dataSourceNavigation();
};

void TestValueResolver::fieldColumns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("basicColumn");
    QTest::addColumn<int>("individualColumn");

    // Up to Cell8 both kinds read the same column, the field number less one. From Cell12 on, the
    // individual table sits three columns further left, so Cell12 reads column 11 in a basic table
    // and column 8 in an individual one.
    QTest::newRow("Cell1 number") << u"Cell1"_s << 0 << 0;
    QTest::newRow("Cell2 date") << u"Cell2"_s << 1 << 1;
    QTest::newRow("Cell3 time") << u"Cell3"_s << 2 << 2;
    QTest::newRow("Cell4") << u"Cell4"_s << 3 << 3;
    QTest::newRow("Cell5") << u"Cell5"_s << 4 << 4;
    QTest::newRow("Cell6") << u"Cell6"_s << 5 << 5;
    QTest::newRow("Cell7") << u"Cell7"_s << 6 << 6;
    QTest::newRow("Cell8") << u"Cell8"_s << 7 << 7;
    QTest::newRow("Cell12 V") << u"Cell12"_s << 11 << 8;
    QTest::newRow("Cell13 T") << u"Cell13"_s << 12 << 9;
    QTest::newRow("Cell14 L") << u"Cell14"_s << 13 << 10;
    QTest::newRow("Cell15 T0") << u"Cell15"_s << 14 << 11;
    QTest::newRow("Cell16 T1") << u"Cell16"_s << 15 << 12;
    QTest::newRow("Cell17 h") << u"Cell17"_s << 16 << 13;
    QTest::newRow("Cell18 R") << u"Cell18"_s << 17 << 14;
    QTest::newRow("Cell19 A") << u"Cell19"_s << 18 << 15;
    QTest::newRow("Cell20 correction") << u"Cell20"_s << 19 << 16;
    QTest::newRow("Cell21 W") << u"Cell21"_s << 20 << 17;
    QTest::newRow("Cell22 E") << u"Cell22"_s << 21 << 18;
}

void TestValueResolver::fieldColumns()
{
    QFETCH(QString, field);
    QFETCH(int, basicColumn);
    QFETCH(int, individualColumn);

    FakeTable basic(TableKind::Basic);
    basic.addRow(u"b0"_s);
    basic.addRow(u"b1"_s);
    FakeTable individual(TableKind::Individual);
    individual.addRow(u"i0"_s);
    individual.addRow(u"i1"_s);
    const ValueResolver b = resolverOf(basic, TableKind::Basic, true);
    const ValueResolver i = resolverOf(individual, TableKind::Individual, true);
    // Cells a FakeTable row was not given read as the row's name, "c" and the column. So "b1c11"
    // proves both the record (row b1) and the column (11).
    QCOMPARE(resolve(b, 1, field), u"b1c%1"_s.arg(basicColumn));
    QCOMPARE(resolve(i, 1, field), u"i1c%1"_s.arg(individualColumn));
    // Record 0 is checked as well, so a resolver that ignored the record number would not pass.
    QCOMPARE(resolve(i, 0, field), u"i0c%1"_s.arg(individualColumn));
}

void TestValueResolver::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lower") << u"cell12"_s;
    QTest::newRow("upper") << u"CELL12"_s;
    QTest::newRow("mixed") << u"cElL12"_s;
}

void TestValueResolver::namesIgnoreCase()
{
    QFETCH(QString, name);
    FakeTable basic(TableKind::Basic);
    basic.addRow(u"b0"_s);
    const ValueResolver resolver = resolverOf(basic, TableKind::Basic, false);
    // Every spelling resolves to Cell12, column 11 of row b0.
    QCOMPARE(resolve(resolver, 0, name), u"b0c11"_s);
}

void TestValueResolver::unknownNamesLeaveTheValue_data()
{
    QTest::addColumn<QString>("name");
    // Cell9 and Cell11 have no column in either table, Cell23 lies past Cell22, and a leading
    // blank or an empty name matches nothing. Each leaves the value alone and has index -1.
    QTest::newRow("misspelt") << u"Cel12"_s;
    QTest::newRow("unused Cell9") << u"Cell9"_s;
    QTest::newRow("unused Cell11") << u"Cell11"_s;
    QTest::newRow("Cell23") << u"Cell23"_s;
    QTest::newRow("Cell101") << u"Cell101"_s;
    QTest::newRow("padded") << u" Cell1"_s;
    QTest::newRow("empty") << QString();
}

void TestValueResolver::unknownNamesLeaveTheValue()
{
    QFETCH(QString, name);
    FakeTable basic(TableKind::Basic);
    basic.addRow(u"b0"_s);
    const ValueResolver resolver = resolverOf(basic, TableKind::Basic, true);
    QCOMPARE(resolve(resolver, 0, name, u"engine's own"_s), u"engine's own"_s);
    QCOMPARE(reportfields::indexOf(name), -1);
}

void TestValueResolver::readings_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("firstEmpty");
    QTest::addColumn<QString>("expected");

    // The readings field starts with ';' and puts one more before each of the fifteen readings,
    // filled or not, so a non-empty value holds fifteen separators. Two readings give ";4100;4101"
    // and thirteen more.
    const QString thirteen(13, u';');
    const QString all = u";4100;4101;4102;4103;4104;4105;4106;4107;4108;4109;4110;4111;4112;4113;4114"_s;
    QTest::newRow("basic two readings") << true << 2 << false << u";4100;4101"_s + thirteen;
    QTest::newRow("individual two readings") << false << 2 << false << u";4100;4101"_s + thirteen;
    QTest::newRow("basic all fifteen") << true << 15 << false << all;
    QTest::newRow("individual all fifteen") << false << 15 << false << all;
    QTest::newRow("one reading") << true << 1 << false << u";4100"_s + QString(14, u';');
    // An empty first reading empties the whole field, even when the fourteen after it are set. A
    // row with no readings at all does the same.
    QTest::newRow("first empty, later set") << true << 15 << true << QString();
    QTest::newRow("individual first empty") << false << 5 << true << QString();
    QTest::newRow("no readings") << true << 0 << false << QString();
}

void TestValueResolver::readings()
{
    QFETCH(bool, basic);
    QFETCH(int, filled);
    QFETCH(bool, firstEmpty);
    QFETCH(QString, expected);

    const TableKind kind = basic ? TableKind::Basic : TableKind::Individual;
    const FakeTable table = readingsTable(kind, filled, firstEmpty);
    const ValueResolver resolver = resolverOf(table, kind, true);
    // Starting from "untouched" shows that the field is written even when it comes out empty,
    // unlike an unknown name.
    const QString value = resolve(resolver, 0, u"cell100"_s, u"untouched"_s);
    QCOMPARE(value, expected);
    if (!value.isEmpty())
        QCOMPARE(value.count(u';'), 15);
}

void TestValueResolver::readingsNotCapturedWhenHidden()
{
    // With the readings memo hidden the reading columns are never read: a table lacking them
    // still builds.
    FakeTable narrow(22);
    // Twenty-two columns reach Cell22 (column 21) and no further.
    narrow.addRow(u"n0"_s);
    const ValueResolver resolver = resolverOf(narrow, TableKind::Basic, false);
    QCOMPARE(resolve(resolver, 0, u"Cell22"_s), u"n0c21"_s);
    QVERIFY_THROWS_EXCEPTION(AppError, ReportRows::capture(narrow, TableKind::Basic, true));
}

void TestValueResolver::rowsAsTheTableShowsThem()
{
    FakeTable basic(TableKind::Basic);
    for (int r = 0; r < 4; ++r)
        basic.addRow(u"r%1"_s.arg(r), {{0, QString::number(r + 1)}});
    basic.moveRow(3, 0); // sorted: 4 1 2 3
    basic.removeRow(2);  // deleted: 4 1 3
    const ValueResolver resolver = resolverOf(basic, TableKind::Basic, false);
    QStringList numbers;
    for (int record = 0; record < 3; ++record)
        numbers << resolve(resolver, record, u"Cell1"_s);
    QCOMPARE(numbers, (QStringList{u"4"_s, u"1"_s, u"3"_s}));
    // Record 3 is one past the three remaining rows and raises AppError rather than reading
    // anything.
    QVERIFY_THROWS_EXCEPTION(AppError, resolve(resolver, 3, u"Cell1"_s));
}

void TestValueResolver::captureIsASnapshot()
{
    FakeTable basic(TableKind::Basic);
    basic.addRow(u"r0"_s);
    basic.addRow(u"r1"_s);
    const ValueResolver resolver = resolverOf(basic, TableKind::Basic, false);
    // Changing and removing rows after the capture leaves the resolver's copy as it was. Record 0
    // still reads r0, though r0 has gone from the table.
    basic.setCell(5, 1, u"changed"_s);
    basic.removeRow(0);
    QCOMPARE(resolve(resolver, 1, u"Cell6"_s), u"r1c5"_s);
    QCOMPARE(resolve(resolver, 0, u"Cell6"_s), u"r0c5"_s);
}

void TestValueResolver::dataSourceNavigation_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("records");

    QTest::newRow("N = 0") << 0 << QList<int>{};
    QTest::newRow("N = 1") << 1 << QList<int>{0};
    QTest::newRow("N = 2") << 2 << QList<int>{0, 1};
}

void TestValueResolver::dataSourceNavigation()
{
    QFETCH(int, count);
    QFETCH(QList<int>, records);

    UserDataSet dataSet;
    // In a counted range the data set walks records 0 to count - 1.
    dataSet.setRangeEnd(UserDataSet::RangeEnd::Count);
    dataSet.setRangeEndCount(count);
    // A previous run ended at the end: first() must start afresh.
    dataSet.first();
    // Five steps take it past the end for every count tested, so eof() must hold there before
    // first() is called again.
    for (int i = 0; i < 5; ++i)
        dataSet.next();
    QVERIFY(dataSet.eof());

    QList<int> seen;
    // first() rewinds to record 0. With count 0 it is at eof at once, so nothing is seen.
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        seen << dataSet.recNo();
        // This bounds the loop, so a data set whose eof() never turns true fails here rather than
        // running on.
        QVERIFY(seen.size() <= count);
    }
    QCOMPARE(seen, records);
    if (count > 0)
        QCOMPARE(dataSet.recNo(), count - 1); // stays on the last record at the end
}

QTEST_APPLESS_MAIN(TestValueResolver)
#include "tst_valueresolver.moc"
