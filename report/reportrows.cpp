#include "report/reportrows.h"

#include "platform/apperror.h"
#include "tables/cellsource.h"
#include "tables/tabledefinition.h"

using namespace Qt::StringLiterals;

namespace {

// The layout's fields "Cell<n>" in the order of their indices; which column each one reads
// in either table is the table definition's.
constexpr int kFieldNumbers[reportfields::kReadings] = {1,  2,  3,  4,  5,  6,  7,  8,  12, 13,
                                                        14, 15, 16, 17, 18, 19, 20, 21, 22};

QString fieldName(int number)
{
    return u"Cell"_s + QString::number(number);
}

// Empty when the first reading is empty, whatever the later cells hold; otherwise ";" and
// the cell's text for each of the 15 reading columns.
QString readingsText(const CellSource &table, int firstColumn, int row)
{
    const QString first = table.cellText(firstColumn, row);
    if (first.isEmpty())
        return QString();
    QString text;
    text.reserve(16 * 5);
    text += u';';
    text += first;
    for (int i = 1; i < TableDefinition::readingColumnCount; ++i) {
        text += u';';
        text += table.cellText(firstColumn + i, row);
    }
    return text;
}

} // namespace

int reportfields::indexOf(QStringView name)
{
    for (int i = 0; i < kReadings; ++i) {
        if (name.compare(fieldName(kFieldNumbers[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    if (name.compare(fieldName(100), Qt::CaseInsensitive) == 0)
        return kReadings;
    return -1;
}

ReportRows ReportRows::capture(const CellSource &table, TableKind kind, bool withReadings)
{
    const TableDefinition &definition = definitionOf(kind);
    int columns[reportfields::kReadings];
    for (int i = 0; i < reportfields::kReadings; ++i)
        columns[i] = definition.columnOfReportField(kFieldNumbers[i]);
    ReportRows rows;
    rows.m_rowCount = table.rowCount();
    rows.m_values.resize(size_t(rows.m_rowCount) * reportfields::kCount);
    QString *out = rows.m_values.data();
    for (int row = 0; row < rows.m_rowCount; ++row) {
        for (int column : columns)
            *out++ = table.cellText(column, row);
        if (withReadings)
            *out = readingsText(table, definition.firstReadingColumn, row);
        ++out;
    }
    return rows;
}

const QString &ReportRows::value(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= reportfields::kCount)
        throw AppError(u"Report row %1 out of bounds"_s.arg(row));
    return m_values[size_t(row) * reportfields::kCount + size_t(field)];
}
