/*
 * Shows a report's pages in one column, each the paper size in pixels, with a gap above each and
 * one below the last. A page is centred across the view when it fits and scrolls sideways
 * otherwise. Scroll ranges come from pageTop and are recomputed on resize and by pagesChanged,
 * which must follow any change in the page count. PgUp and PgDn move a screenful within a page,
 * then jump between pages. The report is pointed to, not owned.
 */
#include "preview/previewarea.h"

#include "preview/reportpainter.h"
#include "report/preparedpage.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

PreviewArea::PreviewArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    // paintEvent fills the whole damaged area itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

QSize PreviewArea::pageSizePx()
{
    return QSize(int(std::lround(reportpaper::widthMm * reportpaper::pxPerMm)),
                 int(std::lround(reportpaper::heightMm * reportpaper::pxPerMm)));
}

void PreviewArea::setReport(const PageSource *report)
{
    m_report = report;
    pagesChanged();
}

void PreviewArea::pagesChanged()
{
    updateScrollBars();
    viewport()->update();
}

int PreviewArea::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

int PreviewArea::firstVisiblePage() const
{
    if (pageCount() == 0)
        return -1;
    const int stride = pageSizePx().height() + pageGapPx();
    // A page is first once the view's top is within half a gap above it: with pages 1100 high and
    // gaps of 20, page 1 starts at 1140 and is first from value 1130.
    const int page = (verticalScrollBar()->value() - pageGapPx() / 2) / stride;
    return qBound(0, page, pageCount() - 1);
}

QRect PreviewArea::pageRect(int page) const
{
    const QSize size = pageSizePx();
    const int contentWidth = size.width() + 2 * pageGapPx();
    // Centred while the page and its side gaps fit; otherwise the left gap scrolls with the bar.
    const int x = contentWidth <= viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                      : pageGapPx() - horizontalScrollBar()->value();
    const int y = pageTop(page) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void PreviewArea::updateScrollBars()
{
    // Where a page after the last would start: every page with the gap above it, and a gap below.
    const int contentHeight = pageTop(pageCount());
    const int contentWidth = pageSizePx().width() + 2 * pageGapPx();
    verticalScrollBar()->setPageStep(viewport()->height());
    // A view taller than the content gets the range 0 to 0, so no scrolling.
    verticalScrollBar()->setRange(0, qMax(0, contentHeight - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, contentWidth - viewport()->width()));
}

int PreviewArea::pageTop(int page)
{
    return pageGapPx() + page * (pageSizePx().height() + pageGapPx());
}

void PreviewArea::scrollToPage(int page)
{
    if (pageCount() == 0)
        return;
    // The scroll bar clamps the value, so a page near the end may stop below the view's top.
    verticalScrollBar()->setValue(pageTop(qBound(0, page, pageCount() - 1)));
}

void PreviewArea::pageDown()
{
    const int page = firstVisiblePage();
    if (page < 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int visible = viewport()->height();
    // E.g. a view 500 high at value 20, on a page ending at 1120, moves to 520 and then to 620, so
    // the page's last 500 pixels fill the view before the next page is reached.
    const int pageBottom = pageTop(page) + pageSizePx().height();
    // While the page goes on below the window, a screenful at most, so that its last rows
    // come into view before the next page does.
    if (pageBottom > bar->value() + visible)
        bar->setValue(qMin(bar->value() + visible, pageBottom - visible));
    else if (page + 1 < pageCount())
        scrollToPage(page + 1);
    else
        bar->setValue(bar->maximum());
}

void PreviewArea::pageUp()
{
    const int page = firstVisiblePage();
    if (page < 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int visible = viewport()->height();
    // Back to this page's own top first, a screenful at a time.
    if (pageTop(page) < bar->value()) {
        bar->setValue(qMax(bar->value() - visible, pageTop(page)));
    } else if (page > 0) {
        // The previous page's last screenful, the way PgDn came down; its top if it fits.
        const int previousTop = pageTop(page - 1);
        bar->setValue(qMax(previousTop, previousTop + pageSizePx().height() - visible));
    } else {
        bar->setValue(0);
    }
}

void PreviewArea::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        pageUp();
        break;
    case Qt::Key_PageDown:
        pageDown();
        break;
    case Qt::Key_Home:
        scrollToPage(0);
        break;
    case Qt::Key_End:
        // With no pages this asks for page -1, which scrollToPage ignores.
        scrollToPage(pageCount() - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const int first = firstVisiblePage();
    if (first < 0)
        return;
    const double marginPx = reportpaper::marginMm * reportpaper::pxPerMm;
    for (int page = first; page < pageCount(); ++page) {
        const QRect rect = pageRect(page);
        // A page starting below the view means no later page can show.
        if (rect.top() > viewport()->height())
            break;
        if (!rect.intersects(event->rect()))
            continue;
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::TextAntialiasing);
        // paintPage draws with its origin at the page's top-left corner inside the margins.
        painter.translate(rect.left() + marginPx, rect.top() + marginPx);
        paintPage(painter, m_report->page(page));
        painter.restore();
    }
}
