// Drawing a prepared page (frames, clipped texts) and the preview's page view that scrolls through them.

#include "preview/previewarea.h"
#include "preview/reportpainter.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <set>

using namespace Qt::StringLiterals;

namespace {

bool isInk(QRgb pixel) { return qGray(pixel) < 160; }

// Ink anywhere in the rectangle (image coordinates).
bool hasInk(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

QImage paint(const PreparedPage &page)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

// Blank pages that note which of them were read.
class WatchedPages final : public PageSource
{
public:
    explicit WatchedPages(int count) { m_pages.pages.resize(std::size_t(count)); }

    int pageCount() const override { return m_pages.pageCount(); }
    const PreparedPage &page(int index) const override
    {
        read.insert(index);
        return m_pages.page(index);
    }

    mutable std::set<int> read;

private:
    PreparedReport m_pages;
};

} // namespace

class TestReportPainter : public QObject
{
    Q_OBJECT

private slots:
    void framesAreLinesOnTheEdges();
    void textIsClippedToItsMemo_data();
    void textIsClippedToItsMemo();
    void previewPagesScroll();
    void previewReadsOnlyThePagesItShows();
};

void TestReportPainter::framesAreLinesOnTheEdges()
{
    MemoStyle framed;
    framed.frame = true;
    const MemoStyle bare;
    PreparedPage page(std::make_shared<const StyleTable>(StyleTable{framed, bare}));
    page.addBox(0, 20, 20, 100, 40, QStringView());
    page.addBox(0, 120, 20, 100, 40, QStringView());
    page.addBox(1, 20, 100, 100, 40, QStringView());
    const QImage image = paint(page);

    QVERIFY(hasInk(image, QRect(20, 40, 1, 1)));  // left edge
    QVERIFY(hasInk(image, QRect(120, 40, 1, 1))); // shared edge
    QVERIFY(hasInk(image, QRect(60, 20, 1, 1)));  // top
    QVERIFY(hasInk(image, QRect(60, 60, 1, 1)));  // bottom
    QVERIFY(hasInk(image, QRect(220, 40, 1, 1))); // right of the second
    QVERIFY(!hasInk(image, QRect(22, 22, 96, 36))); // inside stays clear
    QVERIFY(!hasInk(image, QRect(18, 98, 104, 44))); // no frame, no text: nothing
}

void TestReportPainter::textIsClippedToItsMemo_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("long word") << u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s;
    QTest::newRow("wrapped lines below the memo") << u"Тяжелый бетон марки В25 с добавками"_s;
}

void TestReportPainter::textIsClippedToItsMemo()
{
    QFETCH(QString, text);
    MemoStyle style;
    style.hAlign = HAlign::Left;
    PreparedPage page(std::make_shared<const StyleTable>(StyleTable{style}));
    page.addBox(0, 50, 50, 60, 18.9, text);
    const QImage image = paint(page);

    QVERIFY(hasInk(image, QRect(52, 51, 56, 17)));   // the text is drawn
    QVERIFY(!hasInk(image, QRect(111, 40, 280, 40))); // nothing right of the memo
    QVERIFY(!hasInk(image, QRect(40, 70, 100, 60)));  // nothing below it
}

void TestReportPainter::previewPagesScroll()
{
    PreparedReport report;
    report.pages.resize(5000);
    PreviewArea area;
    area.resize(1300, 900);
    area.setReport(&report);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    const QSize page = PreviewArea::pageSizePx();
    QCOMPARE(page, QSize(1123, 794));
    const int stride = page.height() + PreviewArea::pageGapPx();
    QCOMPARE(area.firstVisiblePage(), 0);
    QCOMPARE(area.pageRect(0).top(), PreviewArea::pageGapPx());

    QScrollBar *bar = area.verticalScrollBar();
    QCOMPARE(bar->maximum(), PreviewArea::pageGapPx() + 5000 * stride - area.viewport()->height());
    bar->setValue(4321 * stride + 100);
    QCOMPARE(area.firstVisiblePage(), 4321);
    QCOMPARE(area.pageRect(4321).top(), PreviewArea::pageGapPx() - 100);
    bar->setValue(bar->maximum());
    QCOMPARE(area.firstVisiblePage(), 4998);

    // Fewer pages shrink the range.
    report.pages.resize(1);
    area.pagesChanged();
    QCOMPARE(area.firstVisiblePage(), 0);
    QCOMPARE(bar->maximum(), qMax(0, PreviewArea::pageGapPx() + stride - area.viewport()->height()));
}

// A report's pages may be made as they are read: painting reads the pages in view and no other.
void TestReportPainter::previewReadsOnlyThePagesItShows()
{
    WatchedPages report(5000);
    PreviewArea area;
    area.resize(1300, 900);
    area.setReport(&report);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    const int stride = PreviewArea::pageSizePx().height() + PreviewArea::pageGapPx();
    area.verticalScrollBar()->setValue(4321 * stride + 100); // the end of 4321, the start of 4322
    report.read.clear();
    area.viewport()->repaint();
    QCOMPARE(QList<int>(report.read.begin(), report.read.end()), (QList<int>{4321, 4322}));
}

QTEST_MAIN(TestReportPainter)
#include "tst_reportpainter.moc"
