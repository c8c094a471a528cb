#pragma once

#include <QItemSelectionModel>
#include <QPersistentModelIndex>

#include <vector>

// The selection of a measurement table: Qt's selection model, rows selected whole, with the
// tables' mouse rules and an anchor for Shift. Current row, anchor and selected rows are
// indexes the model moves, so they stay with their measurements through sorts and removals.
// The current row and the selection are independent: a Ctrl+click that deselects a row still
// makes it current. A current row whose measurement is removed is gone, not moved to a
// neighbour as Qt would move it.
class RowSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    explicit RowSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

    // The row clicked last, -1 for none.
    int currentRow() const;
    // Ascending.
    std::vector<int> selectedRows() const;
    int selectedCount() const;

    // A mouse click on the row of index; index's column is where the focus frame goes.
    // plain: the row becomes current, the only selected row and the anchor;
    // Ctrl: the row becomes current and the anchor, and its selection toggles;
    // Shift: the row becomes current and exactly the rows from the anchor to it are selected
    // (with Ctrl as well, the rows outside that range keep their state); without an anchor
    // the clicked row is it.
    // An invalid index changes nothing.
    void click(const QModelIndex &index, Qt::KeyboardModifiers modifiers);
    // The row of index becomes current and the anchor; the selection stays as it is.
    void setCurrentRow(const QModelIndex &index);
    // Every row, as one range, so that a sort moves it at no cost per row. Current row and
    // anchor stay.
    void selectAllRows();
    // Exactly the given rows (ascending) are selected, neighbours as one range each.
    void selectRows(const std::vector<int> &ascendingRows);

private:
    void forgetRemovedCurrent(const QModelIndex &parent, int first, int last);
    QItemSelection rowRange(int firstRow, int lastRow) const;

    QPersistentModelIndex m_anchor;
};
