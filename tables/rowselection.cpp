/*
 * Keeps one flag per row, a running count of the set flags, and the current and anchor rows, all
 * in the table's row order. click applies the mouse rules. appendRows, clear, removeRows and
 * relocate keep the flags as long as the table as its rows change. setSelected changes one flag
 * and the count together; every other path resets or decrements the count alongside the flags.
 */
#include "tables/rowselection.h"

#include <algorithm>

std::vector<int> RowSelection::selectedRows() const
{
    std::vector<int> rows;
    // The count is exactly the number of rows returned, so the vector never reallocates.
    rows.reserve(std::size_t(m_selectedCount));
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i])
            rows.push_back(int(i));
    }
    return rows;
}

void RowSelection::setSelected(int row, bool on)
{
    std::uint8_t &flag = m_selected[std::size_t(row)];
    // An unchanged flag returns early, so selecting an already selected row leaves the count as it
    // is.
    if (bool(flag) == on)
        return;
    flag = on ? 1 : 0;
    m_selectedCount += on ? 1 : -1;
}

void RowSelection::click(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0 || row >= int(m_selected.size()))
        return;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (shift) {
        // Without an anchor the clicked row stands in for it, so a Shift-click on row 5 selects
        // only row 5 and makes 5 the anchor.
        const int anchor = m_anchor >= 0 ? m_anchor : row;
        const int first = std::min(anchor, row);
        const int last = std::max(anchor, row);
        if (!ctrl) {
            std::fill(m_selected.begin(), m_selected.end(), std::uint8_t(0));
            m_selectedCount = 0;
        }
        for (int r = first; r <= last; ++r)
            setSelected(r, true);
        // The anchor is kept on purpose. With anchor 2, Shift-clicking 7 selects 2..7, and then
        // Shift-clicking 4 selects 2..4.
        m_anchor = anchor;
    } else if (ctrl) {
        setSelected(row, !isSelected(row));
        m_anchor = row;
    } else {
        std::fill(m_selected.begin(), m_selected.end(), std::uint8_t(0));
        m_selectedCount = 0;
        setSelected(row, true);
        m_anchor = row;
    }
    m_current = row;
}

void RowSelection::setCurrent(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_current = row;
    m_anchor = row;
}

void RowSelection::appendRows(int count)
{
    if (count > 0)
        m_selected.resize(m_selected.size() + std::size_t(count), 0);
}

void RowSelection::clear()
{
    m_selected.clear();
    m_selected.shrink_to_fit();
    m_selectedCount = 0;
    m_current = -1;
    m_anchor = -1;
}

void RowSelection::removeRows(const std::vector<bool> &remove)
{
    // A flag vector shorter than the table keeps every row past its end.
    const auto removed = [&](std::size_t i) { return i < remove.size() && remove[i]; };
    int newCurrent = -1;
    int newAnchor = -1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
        if (removed(i)) {
            if (m_selected[i])
                --m_selectedCount;
            continue;
        }
        if (int(i) == m_current)
            newCurrent = int(kept);
        if (int(i) == m_anchor)
            newAnchor = int(kept);
        // Compacts in place: kept never exceeds i, so no unread flag is overwritten. Removing
        // {1,3} from rows 0..4 moves a current row 4 to 2.
        m_selected[kept++] = m_selected[i];
    }
    m_selected.resize(kept);
    m_current = newCurrent;
    m_anchor = newAnchor;
}

void RowSelection::relocate(const std::vector<int> &selectedRows, int current, int anchor)
{
    const auto inside = [this](int row) { return row >= 0 && row < rowCount(); };
    std::fill(m_selected.begin(), m_selected.end(), std::uint8_t(0));
    m_selectedCount = 0;
    for (int row : selectedRows) {
        if (inside(row))
            setSelected(row, true);
    }
    m_current = inside(current) ? current : -1;
    m_anchor = inside(anchor) ? anchor : -1;
}
