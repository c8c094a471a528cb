#pragma once

#include <QAbstractScrollArea>

class PageSource;

// The preview's page view at 100 %: pages stacked top to bottom on a grey desk. Only the
// pages that meet the viewport are read and painted, so thousands of pages scroll without delay.
// PgUp and PgDn go to the top of the previous and the next page (PgUp within a page to its own
// top), Home and End (with Ctrl or without) to the first and the last. The report is not owned; call pagesChanged() whenever its pages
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
    // Scrolls the page's top edge to the top of the viewport, as far as the scroll range goes.
    void scrollToPage(int page);

    const PageSource *m_report = nullptr;
};
