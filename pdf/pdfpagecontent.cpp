#include "pdf/pdfpagecontent.h"

#include "pdf/pdfcontentbuffer.h"
#include "pdf/pdffontset.h"
#include "pdf/pdfsyntax.h"
#include "report/textlayout.h"

namespace pdfpage {

namespace {

constexpr double kMarginPt = reportpaper::marginMm / 25.4 * 72.0;

// The room a box takes apart from its text: its rectangle twice (clip and frame) and the
// operators around them; and a line apart from its text: its offset and "Td".
constexpr std::size_t kRectRoom = 4 * (pdfsyntax::kNumberRoom + 1) + 3;
constexpr std::size_t kBoxRoom = 2 * kRectRoom + 32;
constexpr std::size_t kLineRoom = 2 * (pdfsyntax::kNumberRoom + 1) + 4;

double xPt(double px)
{
    return kMarginPt + px * ptPerPx;
}

double yPt(double px)
{
    return heightPt - kMarginPt - px * ptPerPx;
}

// "x y w h re" for the box, lower-left corner first as PDF wants it.
void putRect(PdfContentBuffer &out, const PreparedBox &box)
{
    out.putNumber(xPt(box.leftPx));
    out.put(' ');
    out.putNumber(yPt(box.topPx + box.heightPx));
    out.put(' ');
    out.putNumber(box.widthPx * ptPerPx);
    out.put(' ');
    out.putNumber(box.heightPx * ptPerPx);
    out.put(" re");
}

// The box's text lines, clipped to its rectangle. lines: room for the layout.
void putText(PdfContentBuffer &out, const PreparedBox &box, const MemoStyle &style, QStringView text,
             PdfFontSet &fonts, std::vector<textlayout::Line> &lines)
{
    textlayout::layoutBox(style, box.widthPx, box.heightPx, text, lines);
    if (lines.empty())
        return;
    const double sizePt = style.fontHeightPx * ptPerPx;
    out.put("q ");
    putRect(out, box);
    out.put(" W n BT ");
    int currentResource = 0;
    double lineX = 0;
    double lineY = 0;
    for (const textlayout::Line &line : lines) {
        const double x = xPt(box.leftPx + line.xPx);
        const double y = yPt(box.topPx + line.baselinePx);
        // Td moves from the previous line's start; in a fresh text object that is the origin.
        out.makeRoom(kLineRoom);
        out.putNumber(x - lineX);
        out.put(' ');
        out.putNumber(y - lineY);
        out.put(" Td ");
        fonts.appendShowText(out, style.font, line.text, sizePt, currentResource);
        lineX = x;
        lineY = y;
    }
    out.makeRoom(6);
    out.put("ET Q\n");
}

} // namespace

std::string pageContent(const PreparedPage &page, PdfFontSet &fonts)
{
    PdfContentBuffer out;
    out.makeRoom(page.boxes().size() * 160 + 64);
    PdfContentBuffer frames;
    std::vector<textlayout::Line> lines;
    for (const PreparedBox &box : page.boxes()) {
        const MemoStyle &style = page.style(box);
        out.makeRoom(kBoxRoom);
        putText(out, box, style, page.text(box), fonts, lines);
        if (style.frame) {
            frames.makeRoom(kRectRoom + 1);
            putRect(frames, box);
            frames.put('\n');
        }
    }
    const std::string framed = frames.take();
    if (!framed.empty()) {
        out.makeRoom(framed.size() + 16);
        out.put("0 G 0.75 w\n");
        out.put(framed);
        out.put("S\n");
    }
    return out.take();
}

} // namespace pdfpage
