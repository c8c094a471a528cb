#pragma once

#include "platform/regionalsettings.h"
#include "tables/measurementtable.h"
#include "tables/rowstore.h"
#include "tables/tabledefinition.h"

#include <QAbstractTableModel>

#include <span>
#include <vector>

// The cells of one measurement table, as a Qt model for its views. Cells are addressed by
// column index (the definition's order) and row index (the current sort order). Rows can be
// selected, nothing is editable through a view. It needs no view: a load fills one that no
// view shows yet. It keeps Qt's contract as Qt's own models do: rows come and go through
// the insert and remove signals and a sort moves the persistent indexes, so what a view,
// a proxy or a selection model holds of a row stays on that row's measurement.
//
// Update batches nest: while one is open the model tells its views nothing about rows or
// cells; closing the outermost batch announces the appended rows (or a new set of rows
// after a clear, as a reset) and the changed cells once. A sort and a removal are announced
// at once, also inside a batch, so that no persistent index is left on another measurement.
class MeasurementModel : public QAbstractTableModel, public MeasurementTable
{
    Q_OBJECT

public:
    MeasurementModel(const TableDefinition &definition, const RegionalSettings &settings,
                     QObject *parent = nullptr);

    const TableDefinition &definition() const { return m_definition; }

    // Whether a column's header is drawn in the highlight colours; a bool for the header's
    // sections, which the view paints from its palette.
    static constexpr int HighlightedHeaderRole = Qt::UserRole;

    // QAbstractItemModel. This rowCount is the number of rows the views were last told of.
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Reorders the rows themselves, stably, between layoutAboutToBeChanged and layoutChanged;
    // every persistent index stays on its measurement. A column outside the table is ignored.
    void sort(int column, Qt::SortOrder order) override;

    // MeasurementTable. This rowCount is the number of rows held now, also inside a batch.
    int rowCount() const override { return m_store.rowCount(); }
    int columnCount() const override { return m_definition.columnCount(); }
    QString cellText(int column, int row) const override;
    QStringView cellView(int column, int row, QString &scratch) const override;
    void setCellText(int column, int row, const QString &text) override;
    void setRowTexts(int row, std::span<const QStringView> texts) override;
    void appendRows(int count) override;
    void clearRows() override;
    void deleteRow(int row) override;
    void beginUpdate() override;
    void endUpdate() override;
    int updateDepth() const { return m_updateDepth; }

    // Removes the given rows (any order, repeats and outside ones ignored): each contiguous
    // run in one removal, the last run first, so the indexes of the rows that stay follow them.
    void deleteRows(const std::vector<int> &rows);
    // The given rows that lie inside the table, ascending, each once: the rows deleteRows
    // removes.
    std::vector<int> rowsInside(const std::vector<int> &rows) const;

    // Takes the rows of other, a model of the same table outside any batch, in one reset of
    // the views; other is left with this model's old rows. Views and readers of this model
    // keep it: only its content changes, and to them the rows are new ones.
    void swapRows(MeasurementModel &other);

private:
    void checkCell(int column, int row) const;
    // Text that does not parse is the zero date.
    void setDateText(int row, QStringView text);
    void cellsChanged(int firstRow, int lastRow);
    // Removes rows the views know, each run announced, the last run first.
    void removeAnnouncedRuns(const std::vector<int> &ascendingRows);
    // Row i of the store is now the row that was at permutation[i].
    void movePersistentIndexes(const std::vector<int> &permutation);

    TableDefinition m_definition;
    RegionalSettings m_settings;
    RowStore m_store;
    // The views know the first m_announcedRows rows of the store, in its order, unless a
    // reset is pending: then the store's rows are new to them altogether.
    int m_announcedRows = 0;
    int m_updateDepth = 0;
    bool m_resetPending = false;
    bool m_cellsChangedInBatch = false;
};
