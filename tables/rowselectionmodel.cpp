/*
 * Gives QItemSelectionModel whole-row behaviour: every selection it makes spans all columns of a
 * row range, and the anchor is a persistent index that moves with the model. The connection order
 * in the constructor lets a removed current row be dropped before the base class repositions it.
 * The fast readers depend on the selection being made of whole-row ranges.
 */
#include "tables/rowselectionmodel.h"

#include <algorithm>
#include <utility>

RowSelectionModel::RowSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(nullptr, parent)
{
    // Connected before the base class connects its own handler (setModel below): the slots
    // of one signal run in the order they were connected, so the current row is forgotten
    // before Qt would move it to a neighbouring row.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &RowSelectionModel::forgetRemovedCurrent);
    setModel(model);
}

int RowSelectionModel::currentRow() const
{
    // Invalid, and so -1, also after forgetRemovedCurrent has cleared a removed current row.
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> RowSelectionModel::selectedRows() const
{
    // Qt's own selectedRows() tests each row against every range and column: far too slow
    // for 100k rows. The ranges of a whole-row selection do not overlap.
    std::vector<std::pair<int, int>> ranges;
    // Sorting by top makes the rows ascending: ranges [7,9] and [2,3] give 2,3,7,8,9.
    for (const QItemSelectionRange &range : selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    std::vector<int> rows;
    for (const auto &[top, bottom] : ranges) {
        for (int row = top; row <= bottom; ++row)
            rows.push_back(row);
    }
    return rows;
}

int RowSelectionModel::selectedCount() const
{
    int count = 0;
    // Only heights are summed, so the columns of a range do not matter.
    for (const QItemSelectionRange &range : selection())
        count += range.height();
    return count;
}

QItemSelection RowSelectionModel::rowRange(int firstRow, int lastRow) const
{
    const QAbstractItemModel *rows = model();
    // One rectangle from column 0 to the last column keeps every selection whole rows.
    return QItemSelection(rows->index(firstRow, 0), rows->index(lastRow, rows->columnCount() - 1));
}

void RowSelectionModel::click(const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    if (!index.isValid() || index.model() != model())
        return;
    const int row = index.row();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // The anchor also becomes invalid when its row is removed; the clicked row then takes its
        // place.
        if (!m_anchor.isValid())
            m_anchor = model()->index(row, 0);
        const int anchor = m_anchor.row();
        // NoUpdate moves only the current index, in the clicked column. The selection is set
        // separately, which keeps the two independent.
        setCurrentIndex(index, NoUpdate);
        // Ctrl+Shift adds the range to the selection, and Shift alone replaces it. Either way the
        // anchor stays put.
        select(rowRange(std::min(anchor, row), std::max(anchor, row)),
               ctrl ? Select : ClearAndSelect);
        return;
    }
    m_anchor = model()->index(row, 0);
    setCurrentIndex(index, NoUpdate);
    // Toggle flips only this row; a plain click replaces the whole selection with it.
    select(rowRange(row, row), ctrl ? Toggle : ClearAndSelect);
}

void RowSelectionModel::setCurrentRow(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != model())
        return;
    m_anchor = model()->index(index.row(), 0);
    setCurrentIndex(index, NoUpdate);
}

void RowSelectionModel::selectAllRows()
{
    const int rows = model()->rowCount();
    // With no rows nothing is selected and the selection is left as it is.
    if (rows > 0)
        select(rowRange(0, rows - 1), ClearAndSelect);
}

void RowSelectionModel::selectRows(const std::vector<int> &ascendingRows)
{
    QItemSelection ranges;
    // Groups consecutive rows into runs: 3,4,5,9 gives the ranges 3..5 and 9..9.
    for (std::size_t first = 0; first < ascendingRows.size();) {
        std::size_t last = first;
        while (last + 1 < ascendingRows.size() && ascendingRows[last + 1] == ascendingRows[last] + 1)
            ++last;
        ranges.append(rowRange(ascendingRows[first], ascendingRows[last]).first());
        first = last + 1;
    }
    // An empty list means that no row stays selected.
    if (ranges.isEmpty())
        clearSelection();
    else
        select(ranges, ClearAndSelect);
}

void RowSelectionModel::forgetRemovedCurrent(const QModelIndex &parent, int first, int last)
{
    const QModelIndex current = currentIndex();
    // Only a current row inside the removed rows of the same parent is cleared: with rows 5..8
    // removed, a current row of 7 becomes none, while a current row of 9 is left for Qt to move to
    // 5.
    if (current.isValid() && current.parent() == parent && current.row() >= first
        && current.row() <= last) {
        clearCurrentIndex();
    }
}
