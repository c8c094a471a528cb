// Paging through the preview with PgDn and PgUp: every part of every page comes into view on
// the way down and on the way back, whatever the height of the window.
#include "preview/previewarea.h"
#include "report/preparedpage.h"

#include <QScrollBar>
#include <QTest>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Span = std::pair<int, int>; // [first, last) in scroll bar values

int pageTop(int page)
{
    return PreviewArea::pageGapPx() + page * (PreviewArea::pageSizePx().height() + PreviewArea::pageGapPx());
}

// Whether the views, each a span of content rows, together show every row of the page.
bool showsWholePage(const std::vector<Span> &views, int page)
{
    int covered = pageTop(page);
    const int bottom = pageTop(page) + PreviewArea::pageSizePx().height();
    bool grew = true;
    while (covered < bottom && grew) {
        grew = false;
        for (const Span &view : views) {
            if (view.first <= covered && view.second > covered) {
                covered = view.second;
                grew = true;
            }
        }
    }
    return covered >= bottom;
}

} // namespace

class TestPreviewArea : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagingShowsEveryRow_data();
    void pagingShowsEveryRow();
    void pageUpWithinAPageStopsAtItsTop();
    void homeAndEndGoToTheFirstAndLastPage_data();
    void homeAndEndGoToTheFirstAndLastPage();

private:
    void showWithViewportHeight(int heightPx);
    int value() const { return m_area->verticalScrollBar()->value(); }
    int visibleHeight() const { return m_area->viewport()->height(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_area, key, modifiers); }

    PreparedReport m_report;
    PreviewArea *m_area = nullptr;
};

void TestPreviewArea::init()
{
    m_report.pages.resize(3);
    m_area = new PreviewArea;
    m_area->setReport(&m_report);
}

void TestPreviewArea::cleanup()
{
    delete m_area;
    m_area = nullptr;
}

void TestPreviewArea::showWithViewportHeight(int heightPx)
{
    const QSize frame = m_area->size() - m_area->viewport()->size();
    m_area->resize(1300, heightPx + frame.height());
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area));
    // A horizontal scroll bar takes its height from the viewport once shown; size again.
    m_area->resize(m_area->width(), m_area->height() + heightPx - visibleHeight());
    QCOMPARE(visibleHeight(), heightPx);
}

void TestPreviewArea::pagingShowsEveryRow_data()
{
    QTest::addColumn<int>("viewHeightPx");
    const int page = PreviewArea::pageSizePx().height();
    QTest::newRow("most of a page") << page - 150;
    QTest::newRow("a third of a page") << page / 3;
    QTest::newRow("a page and its gap") << page + PreviewArea::pageGapPx();
    QTest::newRow("taller than a page") << page + 200;
}

void TestPreviewArea::pagingShowsEveryRow()
{
    QFETCH(int, viewHeightPx);
    showWithViewportHeight(viewHeightPx);
    const int pages = m_area->pageCount();
    const int end = m_area->verticalScrollBar()->maximum();

    // Down from the top to the end.
    std::vector<Span> down{{value(), value() + visibleHeight()}};
    std::vector<int> stops{value()};
    while (value() < end) {
        const int firstBefore = m_area->firstVisiblePage();
        const bool bottomWasInView = m_area->pageRect(firstBefore).bottom() < visibleHeight();
        press(Qt::Key_PageDown);
        QVERIFY2(value() > stops.back(), "PgDn did not move");
        if (m_area->firstVisiblePage() != firstBefore) {
            // Crossed to the next page: only from the edge of the one before, to its top.
            QVERIFY(bottomWasInView);
            QCOMPARE(m_area->pageRect(m_area->firstVisiblePage()).top(), 0);
        }
        stops.push_back(value());
        down.push_back({value(), value() + visibleHeight()});
        QVERIFY2(stops.size() < 100, "PgDn never reached the end");
    }
    press(Qt::Key_PageDown);
    QCOMPARE(value(), end);
    for (int page = 0; page < pages; ++page)
        QVERIFY2(showsWholePage(down, page), qPrintable(u"page %1 not seen going down"_s.arg(page)));

    // Back up to the top: again every row.
    std::vector<Span> up{{value(), value() + visibleHeight()}};
    int previous = value();
    while (value() > 0) {
        press(Qt::Key_PageUp);
        QVERIFY2(value() < previous, "PgUp did not move");
        previous = value();
        up.push_back({value(), value() + visibleHeight()});
        QVERIFY2(up.size() < 100, "PgUp never reached the top");
    }
    for (int page = 0; page < pages; ++page)
        QVERIFY2(showsWholePage(up, page), qPrintable(u"page %1 not seen going up"_s.arg(page)));
}

void TestPreviewArea::pageUpWithinAPageStopsAtItsTop()
{
    showWithViewportHeight(PreviewArea::pageSizePx().height() / 3);
    // A little into the second page, as the arrow keys or the wheel leave it.
    m_area->verticalScrollBar()->setValue(pageTop(1) + 40);
    press(Qt::Key_PageUp);
    QCOMPARE(m_area->pageRect(1).top(), 0);
    // At the top edge, PgUp shows the bottom of the page before.
    press(Qt::Key_PageUp);
    QCOMPARE(m_area->firstVisiblePage(), 0);
    QCOMPARE(m_area->pageRect(0).bottom() + 1, visibleHeight());
}

void TestPreviewArea::homeAndEndGoToTheFirstAndLastPage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("page");
    QTest::newRow("End") << int(Qt::Key_End) << Qt::KeyboardModifiers() << 2;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
    QTest::newRow("Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers() << 0;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
}

void TestPreviewArea::homeAndEndGoToTheFirstAndLastPage()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, page);
    showWithViewportHeight(PreviewArea::pageSizePx().height() / 2);
    // From the middle of the middle page.
    m_area->verticalScrollBar()->setValue(pageTop(1) + 200);
    press(Qt::Key(key), modifiers);
    QCOMPARE(m_area->firstVisiblePage(), page);
    QCOMPARE(m_area->pageRect(page).top(), 0);
}

QTEST_MAIN(TestPreviewArea)
#include "tst_previewarea.moc"
