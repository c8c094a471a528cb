#include "tables/measurementmodel.h"

#include "platform/apperror.h"
#include "platform/regionalformat.h"
#include "tables/rowsorter.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMsecsPerDay = 86'400'000;

// Date cells hold the date and time as one number that orders like the date-time itself.
qint64 toDateValue(const QDateTime &value)
{
    return value.date().toJulianDay() * kMsecsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime fromDateValue(qint64 value)
{
    const qint64 day = value >= 0 ? value / kMsecsPerDay : (value - kMsecsPerDay + 1) / kMsecsPerDay;
    // UTC, so that no time-zone gap can move a stored time.
    return QDateTime(QDate::fromJulianDay(day),
                     QTime::fromMSecsSinceStartOfDay(int(value - day * kMsecsPerDay)), Qt::UTC);
}

// 30 December 1899, midnight: the value of a date cell that holds no date.
const qint64 kZeroDateValue = QDate(1899, 12, 30).toJulianDay() * kMsecsPerDay;

} // namespace

MeasurementModel::MeasurementModel(const TableDefinition &definition,
                                   const RegionalSettings &settings, QObject *parent)
    : QAbstractTableModel(parent),
      m_definition(definition),
      m_settings(settings),
      m_store(definition.columnCount(), definition.dateColumn)
{
}

int MeasurementModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_announcedRows;
}

int MeasurementModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_definition.columnCount();
}

QVariant MeasurementModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (!index.isValid() || row >= m_store.rowCount() || column >= m_store.columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(column, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_definition.columns[column].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant MeasurementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_definition.columnCount())
        return {};
    const ColumnDefinition &column = m_definition.columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case HighlightedHeaderRole:
        return column.headerColour == HeaderColour::Highlight;
    default:
        return {};
    }
}

Qt::ItemFlags MeasurementModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void MeasurementModel::checkCell(int column, int row) const
{
    if (column < 0 || column >= m_store.columnCount() || row < 0 || row >= m_store.rowCount())
        throw AppError(u"Cell (%1, %2) out of bounds."_s.arg(column).arg(row));
}

QString MeasurementModel::cellText(int column, int row) const
{
    QString scratch;
    return cellView(column, row, scratch).toString();
}

QStringView MeasurementModel::cellView(int column, int row, QString &scratch) const
{
    checkCell(column, row);
    if (column == m_definition.dateColumn) {
        scratch = regional::formatDateTime(fromDateValue(m_store.dateValue(row)), m_settings);
        return scratch;
    }
    return m_store.text(column, row);
}

void MeasurementModel::setDateText(int row, QStringView text)
{
    const std::optional<QDateTime> value = regional::toDateTime(text, m_settings);
    m_store.setDateValue(row, value ? toDateValue(*value) : kZeroDateValue);
}

void MeasurementModel::setCellText(int column, int row, const QString &text)
{
    checkCell(column, row);
    if (column == m_definition.dateColumn) {
        setDateText(row, text);
    } else {
        m_store.setText(column, row, text);
    }
    cellsChanged(row, row);
}

void MeasurementModel::setRowTexts(int row, std::span<const QStringView> texts)
{
    // The last cell is checked, and the row also when there is none: nothing is written
    // unless all of it fits.
    checkCell(qMax(int(texts.size()) - 1, 0), row);
    const int dateColumn = m_definition.dateColumn;
    if (dateColumn < int(texts.size()))
        setDateText(row, texts[dateColumn]);
    m_store.setRow(row, texts);
    cellsChanged(row, row);
}

void MeasurementModel::appendRows(int count)
{
    if (count <= 0)
        return;
    if (m_updateDepth > 0) {
        m_store.appendRows(count, kZeroDateValue);
        return;
    }
    beginInsertRows({}, m_announcedRows, m_announcedRows + count - 1);
    m_store.appendRows(count, kZeroDateValue);
    m_announcedRows = m_store.rowCount();
    endInsertRows();
}

void MeasurementModel::clearRows()
{
    if (m_updateDepth > 0) {
        // A load clears and fills in one batch: the rows' memory is reused until it ends.
        m_store.clear();
        m_resetPending = true;
        return;
    }
    beginResetModel();
    m_store.clear();
    m_store.releaseSpare();
    m_announcedRows = 0;
    endResetModel();
}

void MeasurementModel::deleteRow(int row)
{
    deleteRows({row});
}

std::vector<int> MeasurementModel::rowsInside(const std::vector<int> &rows) const
{
    std::vector<int> inside;
    inside.reserve(rows.size());
    for (int row : rows) {
        if (row >= 0 && row < m_store.rowCount())
            inside.push_back(row);
    }
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return inside;
}

void MeasurementModel::deleteRows(const std::vector<int> &rows)
{
    std::vector<int> inside = rowsInside(rows);
    if (inside.empty())
        return;
    // Rows the views do not know yet (appended in a batch, or all after a clear in one) go
    // without a word: they lie after the known ones, or the batch's end resets the views.
    const auto known = m_resetPending
        ? inside.begin()
        : std::lower_bound(inside.begin(), inside.end(), m_announcedRows);
    for (auto row = inside.end(); row != known;) {
        --row;
        m_store.removeRun(*row, *row);
    }
    inside.erase(known, inside.end());
    removeAnnouncedRuns(inside);
    m_store.closeGap();
}

void MeasurementModel::removeAnnouncedRuns(const std::vector<int> &ascendingRows)
{
    auto end = ascendingRows.end();
    while (end != ascendingRows.begin()) {
        // The run ending at end - 1: rows that follow one another without a gap.
        auto first = end - 1;
        while (first != ascendingRows.begin() && *(first - 1) == *first - 1)
            --first;
        const int firstRow = *first;
        const int lastRow = *(end - 1);
        beginRemoveRows({}, firstRow, lastRow);
        m_store.removeRun(firstRow, lastRow);
        m_announcedRows -= lastRow - firstRow + 1;
        endRemoveRows();
        end = first;
    }
}

void MeasurementModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_store.columnCount())
        return;
    const std::vector<int> permutation =
        sortOrder(m_store, column, m_definition.columns[column].sort, order, m_settings);
    if (m_resetPending || m_announcedRows != m_store.rowCount()) {
        // Inside a batch that added rows, the views know only some of the rows being sorted:
        // they see the new order when the batch's end resets them.
        m_store.permute(permutation);
        m_resetPending = true;
        return;
    }
    // Only the rows move, and the hint says so: the column header then keeps its sections.
    // Without it the header rebuilds them and ends up longer than its shown columns, which
    // gives a table whose columns fill its width a horizontal scroll bar.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_store.permute(permutation);
    movePersistentIndexes(permutation);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MeasurementModel::movePersistentIndexes(const std::vector<int> &permutation)
{
    const QModelIndexList from = persistentIndexList();
    if (from.isEmpty())
        return;
    std::vector<int> newRowOf(permutation.size());
    for (std::size_t to = 0; to < permutation.size(); ++to)
        newRowOf[std::size_t(permutation[to])] = int(to);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(createIndex(newRowOf[std::size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
}

void MeasurementModel::swapRows(MeasurementModel &other)
{
    beginResetModel();
    other.beginResetModel();
    m_store.swap(other.m_store);
    m_announcedRows = m_store.rowCount();
    other.m_announcedRows = other.m_store.rowCount();
    other.endResetModel();
    endResetModel();
}

void MeasurementModel::beginUpdate()
{
    ++m_updateDepth;
}

void MeasurementModel::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    m_store.releaseSpare();
    const bool cellsChanged = std::exchange(m_cellsChangedInBatch, false);
    if (std::exchange(m_resetPending, false)) {
        beginResetModel();
        m_announcedRows = m_store.rowCount();
        endResetModel();
        return;
    }
    if (cellsChanged && m_announcedRows > 0)
        emit dataChanged(index(0, 0), index(m_announcedRows - 1, m_definition.columnCount() - 1));
    if (m_store.rowCount() > m_announcedRows) {
        beginInsertRows({}, m_announcedRows, m_store.rowCount() - 1);
        m_announcedRows = m_store.rowCount();
        endInsertRows();
    }
}

void MeasurementModel::cellsChanged(int firstRow, int lastRow)
{
    if (m_updateDepth > 0) {
        m_cellsChangedInBatch = true;
        return;
    }
    if (firstRow <= lastRow && lastRow < m_announcedRows)
        emit dataChanged(index(firstRow, 0), index(lastRow, m_definition.columnCount() - 1));
}
