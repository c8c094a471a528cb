#pragma once

#include <QString>
#include <QStringView>

// Read access to a measurement table by column index (its place in the table definition,
// whatever the on-screen order) and row index (its place in the current sort order).
class CellSource
{
public:
    virtual ~CellSource() = default;
    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    // Raises AppError "Cell (c, r) out of bounds." outside the table. Date cells read as
    // short date, plus the long time when it is not midnight.
    virtual QString cellText(int column, int row) const = 0;
    // The same text without a copy where the table holds it as text: a view into the table,
    // valid until it changes; other cells are written into scratch and viewed there. For
    // readers of many cells, a report build among them.
    virtual QStringView cellView(int column, int row, QString &scratch) const
    {
        scratch = cellText(column, row);
        return scratch;
    }
};
