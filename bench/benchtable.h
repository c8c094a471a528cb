#pragma once

#include "tables/cellsource.h"

#include <QString>

#include <vector>

// The basic table of the report and export benchmarks: 38 columns stored per row, as a loaded
// table holds them, so that memory figures can be stated against what the table holds.
class BenchTable final : public CellSource
{
public:
    enum class Values {
        // One typical measurement on every row, numbered in column 0, with three readings; the
        // rows share their texts.
        Typical,
        // Numbers, dates and words that change from row to row as measurements do, so that
        // each page's text is its own.
        Varied,
    };

    BenchTable(int rows, Values values);

    int columnCount() const override { return kColumns; }
    int rowCount() const override { return m_rows; }
    QString cellText(int column, int row) const override { return m_cells[std::size_t(row) * kColumns + column]; }

private:
    static constexpr int kColumns = 38;

    int m_rows;
    std::vector<QString> m_cells;
};
