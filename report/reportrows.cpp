/*
 * Gives the report engine each row's texts by field index, either read from the table as needed
 * (borrow) or copied up front (capture). A row has one text per mapped field plus one joined
 * readings text. Captured rows keep their texts back to back in large blocks, with one running end
 * offset per field. Borrowed rows read one row at a time and keep only the row read last.
 */
#include "report/reportrows.h"

#include "platform/apperror.h"
#include "tables/cellsource.h"
#include "tables/tabledefinition.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The layout's fields "Cell<n>" in the order of their indices; which column each one reads
// in either table is the table definition's.
constexpr int kFieldNumbers[reportfields::kReadings] = {1,  2,  3,  4,  5,  6,  7,  8,  12, 13,
                                                        14, 15, 16, 17, 18, 19, 20, 21, 22};

// Texts are copied into blocks of this many UTF-16 units (2 MiB, one huge page); a longer row
// gets a block of its own.
constexpr std::size_t kBlockUnits = std::size_t(1) << 20;

QString fieldName(int number)
{
    return u"Cell"_s + QString::number(number);
}

// Into text: empty when the first reading is empty, whatever the later cells hold; otherwise
// ";" and the cell's text for each of the 15 reading columns.
void readingsText(const CellSource &table, int firstColumn, int row, QString &text, QString &scratch)
{
    text.clear();
    const QStringView first = table.cellView(firstColumn, row, scratch);
    if (first.isEmpty())
        return;
    text.reserve(16 * 5);
    text += u';';
    // The first cell is appended before the next cellView call, since that call may reuse scratch
    // and leave the first view invalid.
    text += first;
    for (int i = 1; i < TableDefinition::readingColumnCount; ++i) {
        text += u';';
        text += table.cellView(firstColumn + i, row, scratch);
    }
}

} // namespace

int reportfields::indexOf(QStringView name)
{
    for (int i = 0; i < kReadings; ++i) {
        // Names compare without case, so "cell1" matches. Cell100 comes after the mapped fields as
        // the readings index kReadings.
        if (name.compare(fieldName(kFieldNumbers[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    if (name.compare(fieldName(100), Qt::CaseInsensitive) == 0)
        return kReadings;
    return -1;
}

ReportRows::Columns ReportRows::columnsOf(TableKind kind)
{
    const TableDefinition &definition = definitionOf(kind);
    Columns columns;
    for (int i = 0; i < reportfields::kReadings; ++i)
        columns.fields[std::size_t(i)] = definition.columnOfReportField(kFieldNumbers[i]);
    columns.firstReading = definition.firstReadingColumn;
    return columns;
}

void ReportRows::readRow(const CellSource &table, const Columns &columns, bool withReadings, int row,
                         RowTexts &texts)
{
    for (int f = 0; f < reportfields::kReadings; ++f) {
        const std::size_t i = std::size_t(f);
        texts.views[i] = table.cellView(columns.fields[i], row, texts.scratch[i]);
    }
    QString &readings = texts.scratch[reportfields::kReadings];
    if (withReadings)
        readingsText(table, columns.firstReading, row, readings, texts.readingScratch);
    else
        readings.clear();
    // The readings view is taken only after its text is filled; with readings off it is empty.
    texts.views[reportfields::kReadings] = readings;
}

ReportRows ReportRows::capture(const CellSource &table, TableKind kind, bool withReadings)
{
    const Columns columns = columnsOf(kind);
    ReportRows rows;
    rows.m_rowCount = table.rowCount();
    rows.m_rowTexts.reserve(std::size_t(rows.m_rowCount));
    rows.m_ends.reserve(std::size_t(rows.m_rowCount) * reportfields::kCount);
    RowTexts texts;
    for (int row = 0; row < rows.m_rowCount; ++row) {
        readRow(table, columns, withReadings, row, texts);
        std::size_t units = 0;
        for (const QStringView text : texts.views)
            units += std::size_t(text.size());
        char16_t *out = rows.allocate(units);
        rows.m_rowTexts.push_back(out);
        quint32 end = 0;
        for (const QStringView text : texts.views) {
            if (!text.isEmpty()) // an empty view may have no characters at all to point at
                std::memcpy(out + end, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
            end += quint32(text.size());
            // Ends run on within the row: texts "ab", "" and "c" store 2, 2 and 3.
            rows.m_ends.push_back(end);
        }
    }
    return rows;
}

ReportRows ReportRows::borrow(const CellSource &table, TableKind kind, bool withReadings)
{
    ReportRows rows;
    rows.m_rowCount = table.rowCount();
    rows.m_table = &table;
    rows.m_columns = columnsOf(kind);
    rows.m_withReadings = withReadings;
    // Reading row 0 here raises a table error during preparation instead of mid-build. A table
    // without rows is not checked.
    if (rows.m_rowCount > 0)
        rows.value(0, 0);
    return rows;
}

char16_t *ReportRows::allocate(std::size_t units)
{
    // A new block opens when the last one lacks room for the whole row, so a row never spans two
    // blocks and the old block's remainder stays unused. A row longer than 2^20 units gets a block
    // of its own size.
    if (m_blocks.empty() || m_blocks.back().memory.size() / sizeof(char16_t) - m_blocks.back().usedUnits < units)
        m_blocks.push_back({LargeMemory(std::max(units, kBlockUnits) * sizeof(char16_t)), 0});
    Block &block = m_blocks.back();
    char16_t *at = reinterpret_cast<char16_t *>(block.memory.data()) + block.usedUnits;
    block.usedUnits += units;
    return at;
}

QStringView ReportRows::value(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= reportfields::kCount)
        throw AppError(u"Report row %1 out of bounds"_s.arg(row));
    if (m_table) {
        if (row != m_heldRow) {
            m_heldRow = -1; // a row that fails to read is not held
            // Reading another row overwrites m_held, so views returned for the previous row may no
            // longer hold.
            readRow(*m_table, m_columns, m_withReadings, row, m_held);
            m_heldRow = row;
        }
        return m_held.views[std::size_t(field)];
    }
    const quint32 *ends = m_ends.data() + std::size_t(row) * reportfields::kCount;
    // With ends 2, 2 and 3, field 2 runs from 2 to 3, one unit long, and field 1 is empty.
    const quint32 start = field == 0 ? 0 : ends[field - 1];
    return QStringView(m_rowTexts[std::size_t(row)] + start, qsizetype(ends[field] - start));
}
