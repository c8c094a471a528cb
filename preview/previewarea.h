#pragma once

#include <QAbstractScrollArea>

class PageSource;

// The preview's page view at 100 %: pages stacked top to bottom on a grey desk. Only the
// pages that meet the viewport are read and painted, so thousands of pages scroll without delay.
// PgDn and PgUp move by the visible height and stop at the edge of the page in view, so no part
// of a page taller than the window is skipped; from that edge they cross to the next page's top
// or the previous page's last screenful. Home and End (with Ctrl or without) go to the top of
// the first and the last page. The report is not owned; call pagesChanged() whenever its pages
// change.
class PreviewArea : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PreviewArea(QWidget *parent = nullptr);

    void setReport(const PageSource *report);
    void pagesChanged();

    int pageCount() const;
    // Index of the first page that shows in the viewport; -1 without pages.
    int firstVisiblePage() const;
    // The page's rectangle in viewport coordinates at the current scroll position.
    QRect pageRect(int page) const;

    static QSize pageSizePx();
    static int pageGapPx() { return 12; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateScrollBars();
    // Where the page's top edge lies, in scroll bar values.
    static int pageTop(int page);
    // Scrolls the page's top edge to the top of the viewport, as far as the scroll range goes.
    void scrollToPage(int page);
    void pageDown();
    void pageUp();

    const PageSource *m_report = nullptr;
};
