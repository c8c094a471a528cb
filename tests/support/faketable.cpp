/*
 * An in-memory MeasurementTable for tests. Rows are QStringLists of one fixed width, and every
 * read or write of a cell goes through checkBounds, which raises the same AppError text the real
 * model gives. Batch calls, appends and clears are logged in calls, while cell writes are not.
 * updateDepth counts open batches, so a write made while it is zero sets cellWrittenOutsideBatch.
 * failAt makes a chosen cell's write raise, so a test can make a fill fail at a cell of its
 * choosing.
 */
#include "tests/support/faketable.h"

#include "platform/apperror.h"
#include "tables/tabledefinition.h"

using namespace Qt::StringLiterals;

namespace {

// The model's error for a cell outside the table.
AppError outOfBounds(int column, int row)
{
    return AppError(u"Cell (%1, %2) out of bounds."_s.arg(column).arg(row));
}

} // namespace

// Starts with no rows; only the width comes from the table definition.
FakeTable::FakeTable(TableKind kind) : FakeTable(definitionOf(kind).columnCount()) {}

FakeTable::FakeTable(int columns, int rows, const QString &fill) : m_columns(columns)
{
    for (int i = 0; i < rows; ++i)
        m_rows.append(QStringList(m_columns, fill));
}

void FakeTable::addRow(const QString &prefix, const QList<std::pair<int, QString>> &overrides)
{
    QStringList row;
    for (int c = 0; c < m_columns; ++c)
        row << prefix + u'c' + QString::number(c);
    for (const auto &[column, text] : overrides)
        row[column] = text;
    m_rows << row;
}

void FakeTable::checkBounds(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows.size())
        throw outOfBounds(column, row);
}

QString FakeTable::cellText(int column, int row) const
{
    checkBounds(column, row);
    return m_rows[row][column];
}

void FakeTable::setCellText(int column, int row, const QString &text)
{
    // failAt is checked before the bounds, so a planned failure raises even for a cell inside the
    // table, with the same message an out-of-range cell gives.
    if (failAt && failAt->first == column && failAt->second == row)
        throw outOfBounds(column, row);
    checkBounds(column, row);
    // Any write made with no begin/end pair open is remembered, so a test can require fills to
    // batch their writes.
    if (updateDepth == 0)
        cellWrittenOutsideBatch = true;
    m_rows[row][column] = text;
}

void FakeTable::setRowTexts(int row, std::span<const QStringView> texts)
{
    const int count = int(texts.size());
    // A row write fails only when failAt's cell lies among the count cells it writes; cells past
    // count stay untouched.
    if (failAt && failAt->second == row && failAt->first < count)
        throw outOfBounds(failAt->first, row);
    // The last written column stands for the whole span. With count 0 this checks column 0, so an
    // empty row write still needs an existing row.
    checkBounds(qMax(count - 1, 0), row);
    if (updateDepth == 0)
        cellWrittenOutsideBatch = true;
    for (int column = 0; column < count; ++column)
        m_rows[row][column] = texts[column].toString();
}

void FakeTable::appendRows(int count)
{
    // Only batch, append and clear calls are logged, e.g. "begin", "clear", "append 3", "end".
    calls.append(u"append %1"_s.arg(count));
    for (int i = 0; i < count; ++i)
        m_rows.append(QStringList(m_columns, QString()));
}

void FakeTable::clearRows()
{
    calls.append(u"clear"_s);
    m_rows.clear();
}

void FakeTable::deleteRow(int row)
{
    // Column 0 is passed only so the row alone is checked.
    checkBounds(0, row);
    m_rows.removeAt(row);
}

void FakeTable::beginUpdate()
{
    calls.append(u"begin"_s);
    ++updateDepth;
}

void FakeTable::endUpdate()
{
    calls.append(u"end"_s);
    --updateDepth;
}
