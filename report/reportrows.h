#pragma once

#include "platform/largememory.h"
#include "tables/tablekind.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <vector>

class CellSource;

// The report's fields, in the order of their indices: Cell1 to Cell8, Cell12 to Cell22, then
// the readings field Cell100.
namespace reportfields {
inline constexpr int kCount = 20;
inline constexpr int kReadings = kCount - 1;
// The field's index for a name compared without regard to case; -1 for any other name.
int indexOf(QStringView name);
} // namespace reportfields

// The texts a build reads. The window's builds copy them from the active table when they
// start, so that switching tabs, sorting, deleting or loading while a long build runs cannot
// mix tables or fail half-way; each row's texts then lie one after the other in large blocks,
// with no allocation per text: a million rows cost their characters and 88 bytes a row.
class ReportRows
{
public:
    ReportRows() = default;
    ReportRows(ReportRows &&) noexcept = default;
    ReportRows &operator=(ReportRows &&) noexcept = default;

    // The report columns of every row; the readings field only when withReadings (it is
    // read only while its memo is visible). Raises the table's AppError when it lacks a column.
    static ReportRows capture(const CellSource &table, TableKind kind, bool withReadings);
    // The same texts read from the table as a build asks for them, one row held at a time:
    // nothing is copied ahead. The table must outlive the rows and stay as it is while they are
    // read (the command line's does). A missing column raises here already.
    static ReportRows borrow(const CellSource &table, TableKind kind, bool withReadings);

    int rowCount() const { return m_rowCount; }
    // Raises AppError outside the rows. Valid as long as the rows.
    QStringView value(int row, int field) const;

private:
    struct Block
    {
        LargeMemory memory;
        std::size_t usedUnits = 0;
    };

    // One row's texts as read: views into the table where it holds them as text, into
    // scratch otherwise (dates, the readings field).
    struct RowTexts
    {
        std::array<QStringView, reportfields::kCount> views;
        std::array<QString, reportfields::kCount> scratch;
        QString readingScratch;
    };
    // Where a table holds the report's fields and its first reading.
    struct Columns
    {
        std::array<int, reportfields::kReadings> fields{};
        int firstReading = 0;
    };

    static Columns columnsOf(TableKind kind);
    // The report texts of one row of the table; the readings empty unless withReadings.
    static void readRow(const CellSource &table, const Columns &columns, bool withReadings, int row,
                        RowTexts &texts);
    // Room for a row of that many UTF-16 units, in the last block or a new one.
    char16_t *allocate(std::size_t units);

    int m_rowCount = 0;
    std::vector<const char16_t *> m_rowTexts; // where each row's texts start
    std::vector<quint32> m_ends;              // reportfields::kCount per row: each text's end in its row
    std::vector<Block> m_blocks;

    // Borrowed rows: the table, and the one row read from it last.
    const CellSource *m_table = nullptr;
    Columns m_columns;
    bool m_withReadings = false;
    mutable int m_heldRow = -1;
    mutable RowTexts m_held;
};
