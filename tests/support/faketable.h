#pragma once

#include "tables/measurementtable.h"
#include "tables/tablekind.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

// A measurement table in memory for every folder's tests: rows of cell texts, out-of-range
// reads and writes raise like the real model, and the calls a fill makes are recorded so
// tests can check the order of batches and rows.
class FakeTable final : public MeasurementTable
{
public:
    // A table of the kind's column count.
    explicit FakeTable(TableKind kind);
    // rows rows whose every cell holds fill: a decoy text makes a read of the wrong column
    // show up as a wrong value rather than as an error.
    explicit FakeTable(int columns, int rows = 0, const QString &fill = {});

    // A row whose cell c holds "<prefix>c" ("r1c5"); cells listed in overrides replace them.
    void addRow(const QString &prefix, const QList<std::pair<int, QString>> &overrides = {});
    void removeRow(int row) { m_rows.removeAt(row); }
    void moveRow(int from, int to) { m_rows.move(from, to); }
    // Writes one cell without the batch and failure bookkeeping of setCellText.
    void setCell(int column, int row, const QString &text) { m_rows[row][column] = text; }

    int columnCount() const override { return m_columns; }
    int rowCount() const override { return int(m_rows.size()); }
    QString cellText(int column, int row) const override;
    void setCellText(int column, int row, const QString &text) override;
    void setRowTexts(int row, std::span<const QStringView> texts) override;
    void appendRows(int count) override;
    void clearRows() override;
    void deleteRow(int row) override;
    void beginUpdate() override;
    void endUpdate() override;

    // "clear", "begin", "append 3", "end": every call but cell writes.
    QStringList calls;
    int updateDepth = 0;
    bool cellWrittenOutsideBatch = false;
    // Makes a write that includes this cell raise, as the model does outside its bounds.
    std::optional<std::pair<int, int>> failAt;

private:
    void checkBounds(int column, int row) const;

    int m_columns;
    QList<QStringList> m_rows;
};
