#include "tables/measurementgrid.h"

#include "platform/ui/errorsink.h"
#include "tables/measurementheader.h"
#include "tables/measurementmodel.h"
#include "tables/rowselectionmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

std::vector<int> startWidths(const TableDefinition &definition)
{
    std::vector<int> widths;
    for (const ColumnDefinition &column : definition.columns)
        widths.push_back(column.widthPx);
    return widths;
}

std::vector<bool> startShown(const TableDefinition &definition)
{
    std::vector<bool> shown;
    for (const ColumnDefinition &column : definition.columns)
        shown.push_back(column.shown);
    return shown;
}

// The rows (ascending) that are not among removed (ascending, inside the table), each at the
// place it moves up to once the removed rows are gone.
std::vector<int> rowsAfterRemoval(const std::vector<int> &rows, const std::vector<int> &removed)
{
    std::vector<int> after;
    auto above = removed.begin();
    for (int row : rows) {
        above = std::lower_bound(above, removed.end(), row);
        if (above == removed.end() || *above != row)
            after.push_back(row - int(above - removed.begin()));
    }
    return after;
}

// Item views keep the focus-frame margin plus one pixel clear on each side of a cell's text,
// 3 px with most styles. At 1280 px a basic-table column is 56 px wide (55 inside its grid
// line) and a date in Tahoma 8 pt 54.7 px, so every date ended in "…". Here a cell's text may
// use the cell's whole width. The shown columns are centred, so text that fitted before stays
// where it was; only text that was cut now shows more.
class CellTextMarginStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The item view adds one pixel to this margin.
        if (metric == PM_FocusFrameHMargin)
            return -1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

MeasurementGrid::MeasurementGrid(MeasurementModel &model, QWidget *parent)
    : QTableView(parent),
      m_model(&model),
      m_fill(startWidths(model.definition()), startShown(model.definition())),
      m_directions(std::size_t(model.definition().columnCount()), Qt::AscendingOrder)
{
    const TableDefinition &definition = model.definition();
    setObjectName(definition.name);
    setFont(QFont(u"Tahoma"_s, 8));
    auto *cellStyle = new CellTextMarginStyle;
    cellStyle->setParent(this);
    setStyle(cellStyle);
    setHorizontalHeader(new MeasurementHeader(this));
    setModel(m_model);
    // The view made a plain selection model for the model; ours replaces it.
    QItemSelectionModel *plain = selectionModel();
    m_selection = new RowSelectionModel(m_model, this);
    setSelectionModel(m_selection);
    delete plain;
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Fixed row heights: the view never measures rows, so 100k rows cost nothing to scroll.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
#ifdef Q_OS_WIN
    // Windows' own styles draw a header section natively, without the section's background, so
    // the highlighted columns' white captions vanished on white; Fusion draws both.
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s)) {
        fusion->setParent(header);
        header->setStyle(fusion);
    }
#endif
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Fill-mode columns may get narrower than any fixed minimum; FillMode keeps the 8 px of
    // the fixed columns itself.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    for (int c = 0; c < definition.columnCount(); ++c) {
        header->resizeSection(c, definition.columns[c].widthPx);
        setColumnHidden(c, !definition.columns[c].shown);
    }

    // Pressing a header takes the focus frame to that column, on the current row.
    connect(header, &QHeaderView::sectionPressed, this, [this](int column) {
        if (currentRow() >= 0)
            m_selection->setCurrentIndex(m_model->index(currentRow(), column), QItemSelectionModel::NoUpdate);
    });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { errorsink::guarded([&] { sortByHeader(column); }); });
    connect(header, &QHeaderView::sectionResized, this, &MeasurementGrid::onSectionResized);
    connect(header, &QHeaderView::sectionMoved, this, &MeasurementGrid::onSectionMoved);
}

MeasurementGrid::~MeasurementGrid() = default;

const TableDefinition &MeasurementGrid::definition() const
{
    return m_model->definition();
}

int MeasurementGrid::columnCount() const
{
    return m_model->columnCount();
}

void MeasurementGrid::deleteRows(const std::vector<int> &rows)
{
    const std::vector<int> removed = m_model->rowsInside(rows);
    if (removed.empty())
        return;
    // Qt's selection model follows each removed run on its own, at a cost per selected range:
    // deleting thousands of scattered selected rows would pay it thousands of times. So the
    // selection is taken off first, and the selected rows that stay are put back at once.
    const std::vector<int> staying = rowsAfterRemoval(m_selection->selectedRows(), removed);
    m_selection->clearSelection();
    m_model->deleteRows(removed);
    m_selection->selectRows(staying);
    // After a deletion the focus frame starts again from the first column on screen.
    if (currentRow() >= 0) {
        m_selection->setCurrentIndex(m_model->index(currentRow(), horizontalHeader()->logicalIndex(0)),
                                     QItemSelectionModel::NoUpdate);
    }
}

void MeasurementGrid::selectAll()
{
    m_selection->selectAllRows();
}

int MeasurementGrid::currentRow() const
{
    return m_selection->currentRow();
}

int MeasurementGrid::frameColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : horizontalHeader()->logicalIndex(0);
}

void MeasurementGrid::setCurrentRow(int row)
{
    m_selection->setCurrentRow(m_model->index(row, frameColumn()));
}

int MeasurementGrid::selectedCount() const
{
    return m_selection->selectedCount();
}

std::vector<int> MeasurementGrid::selectedRows() const
{
    return m_selection->selectedRows();
}

bool MeasurementGrid::validColumn(int column) const
{
    return column >= 0 && column < columnCount();
}

void MeasurementGrid::setColumnWidth(int column, int widthPx)
{
    if (!validColumn(column))
        return;
    m_fill.setWidth(column, widthPx);
    applyWidths();
}

void MeasurementGrid::setFillMode(int column, bool on)
{
    if (!validColumn(column))
        return;
    m_fill.setFill(column, on);
    applyWidths();
}

bool MeasurementGrid::isFillMode(int column) const
{
    return validColumn(column) && m_fill.isFill(column);
}

int MeasurementGrid::columnWidthPx(int column) const
{
    return validColumn(column) ? m_fill.widthPx(column) : 0;
}

void MeasurementGrid::sortByHeader(int column)
{
    if (!validColumn(column))
        return;
    Qt::SortOrder &direction = m_directions[std::size_t(column)];
    if (column == m_sortColumn)
        direction = direction == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_model->sort(column, direction);
    horizontalHeader()->setSortIndicator(column, direction);
}

Qt::SortOrder MeasurementGrid::sortDirection(int column) const
{
    return validColumn(column) ? m_directions[std::size_t(column)] : Qt::AscendingOrder;
}

void MeasurementGrid::applyWidths()
{
    m_applyingWidths = true;
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < columnCount(); ++c) {
        if (!header->isSectionHidden(c) && header->sectionSize(c) != m_fill.widthPx(c))
            header->resizeSection(c, m_fill.widthPx(c));
    }
    m_applyingWidths = false;
}

void MeasurementGrid::onSectionResized(int column, int, int newSizePx)
{
    // A user dragging a header edge sets that column's width, as setColumnWidth would.
    if (m_applyingWidths || horizontalHeader()->isSectionHidden(column))
        return;
    m_fill.setWidth(column, newSizePx);
    applyWidths();
}

void MeasurementGrid::onSectionMoved()
{
    std::vector<int> order;
    for (int visual = 0; visual < columnCount(); ++visual)
        order.push_back(horizontalHeader()->logicalIndex(visual));
    m_fill.setVisualOrder(std::move(order));
    applyWidths();
}

void MeasurementGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    // Only the left button selects or moves the current row; another one on a cell takes
    // just the focus frame to the cell's column.
    if (event->button() != Qt::LeftButton) {
        if (row >= 0 && column >= 0 && currentRow() >= 0)
            m_selection->setCurrentIndex(m_model->index(currentRow(), column), QItemSelectionModel::NoUpdate);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // A press right of the last column still picks its row.
    m_selection->click(m_model->index(row, column >= 0 ? column : frameColumn()),
                       event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

void MeasurementGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging selects nothing: only clicks select.
    event->accept();
}

void MeasurementGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit tableDoubleClicked();
    event->accept();
}

int MeasurementGrid::keyTargetRow(int key) const
{
    const int rows = m_model->rowCount(QModelIndex());
    const int current = currentRow();
    const int rowHeightPx = std::max(1, verticalHeader()->defaultSectionSize());
    const int page = std::max(1, viewport()->height() / rowHeightPx);
    switch (key) {
    case Qt::Key_Up:
        return current < 0 ? 0 : std::max(0, current - 1);
    case Qt::Key_Down:
        return std::min(rows - 1, current + 1);
    case Qt::Key_PageUp:
        return std::max(0, current - page);
    case Qt::Key_PageDown:
        return std::min(rows - 1, std::max(0, current) + page);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return rows - 1;
    default:
        return -1;
    }
}

void MeasurementGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        if (definition().deletesOnDeleteKey)
            emit deleteKeyPressed();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // Keys move the current row like a plain click, or like a Shift+click with Shift.
        const int row = keyTargetRow(event->key());
        if (row >= 0) {
            m_selection->click(m_model->index(row, frameColumn()),
                               event->modifiers() & Qt::ShiftModifier);
            scrollTo(currentIndex());
        }
        event->accept();
        return;
    }
    default:
        QTableView::keyPressEvent(event);
    }
}

void MeasurementGrid::focusInEvent(QFocusEvent *event)
{
    // The view would make its first row current on focus; the table keeps "no current row".
    const bool hadCurrentRow = currentRow() >= 0;
    QTableView::focusInEvent(event);
    if (!hadCurrentRow)
        m_selection->clearCurrentIndex();
}

bool MeasurementGrid::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        m_fill.setClientWidth(viewport()->width());
        applyWidths();
    }
    return handled;
}
