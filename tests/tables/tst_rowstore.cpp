/*
 * Checks RowStore, which keeps texts by column and row plus one integer date value per row. A
 * store is built from a column count and the index of a date column that holds no text. Cells are
 * written one at a time with setText or as a row's leading cells with setRow, and appendRows adds
 * rows with a starting date value. removeRun, permute, clear and closeGap rearrange the rows.
 * Random writes are compared with plain lists, and after each removed run, write, append or
 * permute, the rows are compared with the ids they should hold.
 */
#include "tables/rowstore.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

class RowStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void writesInAnyOrderKeepEveryCell_data();
    void writesInAnyOrderKeepEveryCell();
    void removeAndPermuteMoveWholeRows();
    void runsReadAsRemovedAtEveryStep_data();
    void runsReadAsRemovedAtEveryStep();
};

namespace {

using Runs = QList<std::pair<int, int>>;

// Row i holds "i" in column 0, "r<i>" in column 2 and the date value 100 + i.
void numberRows(RowStore &store, int count)
{
    // The second argument is the date value every new row starts with. It is 0 here and is
    // overwritten below.
    store.appendRows(count, 0);
    for (int row = 0; row < count; ++row) {
        store.setText(0, row, QString::number(row));
        store.setText(2, row, u"r"_s + QString::number(row));
        // A distinct date per row makes holds fail when a date is separated from its row's texts.
        store.setDateValue(row, 100 + row);
    }
}

// The store holds exactly the rows numbered in ids, in that order.
bool holds(const RowStore &store, const QList<int> &ids)
{
    // Only columns 0 and 2 and the date value are compared. In the three-column stores used here,
    // column 1 is the date column.
    if (store.rowCount() != ids.size())
        return false;
    for (int row = 0; row < store.rowCount(); ++row) {
        const int id = ids[row];
        if (store.text(0, row) != QString::number(id) || store.text(2, row) != u"r"_s + QString::number(id)
            || store.dateValue(row) != 100 + id) {
            return false;
        }
    }
    return true;
}

} // namespace

void RowStoreTest::writesInAnyOrderKeepEveryCell_data()
{
    // Fixed seeds make every run write the same sequence.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("removeBetween");
    QTest::newRow("seed 1") << 1u << false;
    QTest::newRow("seed 2, with removals") << 2u << true;
    QTest::newRow("seed 4, with removals") << 4u << true;
    QTest::newRow("seed 3") << 3u << false;
}

void RowStoreTest::writesInAnyOrderKeepEveryCell()
{
    // Random rewrites of any cell or of a row's leading cells, longer, shorter or empty,
    // checked against plain lists. The date column keeps no text, whatever a row brings.
    QFETCH(quint32, seed);
    QFETCH(bool, removeBetween);
    const int columns = 38;
    const int dateColumn = 1;
    RowStore store(columns, dateColumn);
    std::vector<QStringList> expected;
    QRandomGenerator random(seed);
    // Five rows with date value -7. Nothing below writes a date, so every row must still hold -7
    // at the end.
    store.appendRows(5, -7);
    expected.assign(5, QStringList(columns, QString()));
    const auto randomText = [&random] {
        QString text;
        // A quarter of the texts are empty, and the rest are 1 to 39 letters, since bounded
        // excludes its upper end.
        const int length = random.bounded(4) == 0 ? 0 : random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            text.append(QChar(char16_t(u'А' + random.bounded(32))));
        return text;
    };
    for (int step = 0; step < 4000; ++step) {
        const int row = random.bounded(int(expected.size()));
        const int column = random.bounded(columns);
        // A step that draws the date column writes nothing at all, not even a whole row.
        if (column == dateColumn)
            continue;
        if (random.bounded(5) == 0) {
            // The leading cells of a row at once, also over a row with more cells filled.
            const int count = random.bounded(columns + 1);
            QStringList texts;
            for (int c = 0; c < count; ++c)
                texts.append(randomText());
            // The views point into texts, which lives until the end of this step.
            const std::vector<QStringView> views(texts.begin(), texts.end());
            store.setRow(row, views);
            for (int c = 0; c < count; ++c)
                expected[std::size_t(row)][c] = texts[c];
        } else {
            const QString text = randomText();
            store.setText(column, row, text);
            expected[std::size_t(row)][column] = text;
        }
        // Every 97th step, step 0 included, one random row goes and a blank row with date -7 is
        // appended, so the store keeps five rows.
        if (removeBetween && step % 97 == 0) {
            // Removing rows leaves waste behind and eventually compacts the rest.
            const int removed = random.bounded(int(expected.size()));
            store.removeRun(removed, removed);
            expected.erase(expected.begin() + removed);
            store.appendRows(1, -7);
            expected.push_back(QStringList(columns, QString()));
        }
    }
    for (int row = 0; row < int(expected.size()); ++row) {
        QCOMPARE(store.dateValue(row), -7);
        for (int column = 0; column < columns; ++column) {
            // Whatever setRow put at the date column's position, the text reads empty there.
            const QString text = column == dateColumn ? QString() : expected[std::size_t(row)][column];
            QCOMPARE(store.text(column, row).toString(), text);
        }
    }
}

void RowStoreTest::removeAndPermuteMoveWholeRows()
{
    RowStore store(3, 1);
    store.appendRows(4, 0);
    for (int row = 0; row < 4; ++row) {
        store.setText(0, row, QString::number(row));
        store.setText(2, row, u"r"_s + QString::number(row));
        store.setDateValue(row, 100 + row);
    }
    // Row i takes the old row named at position i, so 0, 1, 2, 3 become 3, 1, 0, 2. removeRun(1,
    // 1) then removes only row 1, leaving 3, 0, 2.
    store.permute({3, 1, 0, 2});
    store.removeRun(1, 1);
    QCOMPARE(store.rowCount(), 3);
    const QStringList first{u"3"_s, u"0"_s, u"2"_s};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(store.text(0, row).toString(), first[row]);
        QCOMPARE(store.text(2, row).toString(), u"r"_s + first[row]);
        QCOMPARE(store.dateValue(row), 100 + first[row].toInt());
    }
    store.clear();
    QCOMPARE(store.rowCount(), 0);
}

void RowStoreTest::runsReadAsRemovedAtEveryStep_data()
{
    QTest::addColumn<Runs>("runs");      // removed one after another, rows 0..9 at the start
    QTest::addColumn<QString>("then");   // a change after the runs: write, append, permute

    // Runs refer to the rows left by the runs before. {7, 8} leaves 0..6 and 9, {4, 4} drops 4,
    // and {0, 1} leaves 2, 3, 5, 6, 9.
    QTest::newRow("last run first") << Runs{{7, 8}, {4, 4}, {0, 1}} << QString();
    QTest::newRow("run just below the gap") << Runs{{5, 6}, {3, 4}} << QString();
    QTest::newRow("run above the gap") << Runs{{2, 3}, {5, 6}, {0, 0}} << QString();
    QTest::newRow("last row, then first") << Runs{{9, 9}, {0, 0}} << QString();
    QTest::newRow("every row") << Runs{{0, 9}} << QString();
    QTest::newRow("write after runs") << Runs{{6, 6}, {2, 3}} << u"write"_s;
    QTest::newRow("append after runs") << Runs{{8, 9}, {1, 1}} << u"append"_s;
    QTest::newRow("permute after runs") << Runs{{4, 5}, {0, 0}} << u"permute"_s;
}

void RowStoreTest::runsReadAsRemovedAtEveryStep()
{
    QFETCH(Runs, runs);
    QFETCH(QString, then);

    RowStore store(3, 1);
    numberRows(store, 10);
    QList<int> ids;
    for (int id = 0; id < 10; ++id)
        ids.append(id);
    for (const auto &[first, last] : runs) {
        store.removeRun(first, last);
        // removeRun's bounds are inclusive, so the mirror drops last - first + 1 ids.
        ids.remove(first, last - first + 1);
        QVERIFY2(holds(store, ids), qPrintable(u"after %1..%2"_s.arg(first).arg(last)));
    }
    if (then == u"write") {
        // A row above the gap: the write lands on it, not on the slot it had before.
        store.setText(2, 4, u"x"_s);
        QCOMPARE(store.text(2, 4).toString(), u"x"_s);
        store.setText(2, 4, u"r"_s + QString::number(ids[4]));
    } else if (then == u"append") {
        // Both new rows start with date 110, the value id 10 needs, and only the last is set to
        // 111.
        store.appendRows(2, 100 + 10);
        store.setText(0, store.rowCount() - 2, u"10"_s);
        store.setText(2, store.rowCount() - 2, u"r10"_s);
        store.setDateValue(store.rowCount() - 1, 100 + 11);
        store.setText(0, store.rowCount() - 1, u"11"_s);
        store.setText(2, store.rowCount() - 1, u"r11"_s);
        ids << 10 << 11;
    } else if (then == u"permute") {
        // Row i takes old row n - 1 - i, which std::reverse mirrors on ids.
        std::vector<int> reversed;
        for (int row = store.rowCount() - 1; row >= 0; --row)
            reversed.push_back(row);
        store.permute(reversed);
        std::reverse(ids.begin(), ids.end());
    }
    QVERIFY(holds(store, ids));
    // The rows must read the same before and after closeGap, whatever change came last.
    store.closeGap();
    QVERIFY(holds(store, ids));
}

// These checks use no widgets or events, so main runs without an application object.
QTEST_APPLESS_MAIN(RowStoreTest)
#include "tst_rowstore.moc"
