#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// A prepared report page: positioned, expanded texts, nothing else. The preview, the printer,
// the PDF writer and the CSV writer all read these and never go back to the table or the
// layout: a page is a plain value that may outlive both.

enum class ReportFont : unsigned char { ArialRegular, ArialBold, SegoeUiBold };
enum class HAlign : unsigned char { Left, Center, Right };
enum class VAlign : unsigned char { Top, Center, Bottom };

// What a box shares with the memo of the layout it comes from.
struct MemoStyle
{
    QString name;                 // "Memo1" ...
    ReportFont font = ReportFont::ArialRegular;
    double fontHeightPx = 13;     // at 96 px per inch
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool frame = false;           // 1 px solid black on all four sides
};

// The styles the boxes of one build refer to by index, shared by all its pages.
using StyleTable = std::vector<MemoStyle>;

// One memo on a page. Positions and sizes in report pixels (96 per inch) from the page's
// top-left corner of the printable area (the margins are not included). The text is a
// stretch of the page's text buffer, so a box owns no allocation of its own.
struct PreparedBox
{
    double leftPx = 0;
    double topPx = 0;
    double widthPx = 0;
    double heightPx = 0;
    quint32 textStart = 0;  // in the page's texts
    quint32 textLength = 0;
    quint16 style = 0;      // index into the page's styles
};

class PreparedPage
{
public:
    // A page without boxes; boxes can be added only to a page given styles.
    PreparedPage() = default;
    explicit PreparedPage(std::shared_ptr<const StyleTable> styles) : m_styles(std::move(styles)) {}

    // Appends a box. text: after field expansion, '\n' separating stored lines. A style index
    // outside the page's styles raises std::out_of_range and adds nothing.
    void addBox(int style, double leftPx, double topPx, double widthPx, double heightPx, QStringView text);
    // Room for this many more boxes with this many more UTF-16 units of text in all.
    void reserve(std::size_t boxes, qsizetype textUnits);

    const std::vector<PreparedBox> &boxes() const { return m_boxes; }
    const MemoStyle &style(const PreparedBox &box) const { return (*m_styles)[box.style]; }
    QStringView text(const PreparedBox &box) const
    {
        return QStringView(m_texts).sliced(qsizetype(box.textStart), qsizetype(box.textLength));
    }
    const std::shared_ptr<const StyleTable> &styles() const { return m_styles; }

private:
    std::shared_ptr<const StyleTable> m_styles;
    std::vector<PreparedBox> m_boxes; // band by band, memos in their stored order
    QString m_texts;                  // every box's text, one after the other
};

// Pages read by index, one at a time: the preview, the printer and the exports read a report's
// pages through this, whether they are kept as values or made again when asked for.
class PageSource
{
public:
    virtual ~PageSource() = default;

    virtual int pageCount() const = 0;
    // The page at index; an index outside [0, pageCount()) raises std::out_of_range. The page
    // is valid until the next call on this source or until its pages change.
    virtual const PreparedPage &page(int index) const = 0;
};

// The pages of one build, in report order, every one kept.
struct PreparedReport final : PageSource
{
    std::vector<PreparedPage> pages;

    int pageCount() const override { return int(pages.size()); }
    const PreparedPage &page(int index) const override { return pages.at(std::size_t(index)); }
};

// Paper geometry every output uses: A4 landscape with 10 mm margins.
namespace reportpaper {
inline constexpr double pxPerMm = 96.0 / 25.4;
inline constexpr double widthMm = 297.0;
inline constexpr double heightMm = 210.0;
inline constexpr double marginMm = 10.0;
} // namespace reportpaper
