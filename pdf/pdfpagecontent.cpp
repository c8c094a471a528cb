#include "pdf/pdfpagecontent.h"

#include "pdf/pdffontset.h"
#include "pdf/pdfsyntax.h"
#include "report/textlayout.h"

namespace pdfpage {

namespace {

constexpr double kMarginPt = reportpaper::marginMm / 25.4 * 72.0;

double xPt(double px)
{
    return kMarginPt + px * ptPerPx;
}

double yPt(double px)
{
    return heightPt - kMarginPt - px * ptPerPx;
}

// "x y w h re" for the box, lower-left corner first as PDF wants it.
void appendRect(std::string &out, const PreparedBox &box)
{
    pdfsyntax::appendNumber(out, xPt(box.leftPx));
    out += ' ';
    pdfsyntax::appendNumber(out, yPt(box.topPx + box.heightPx));
    out += ' ';
    pdfsyntax::appendNumber(out, box.widthPx * ptPerPx);
    out += ' ';
    pdfsyntax::appendNumber(out, box.heightPx * ptPerPx);
    out += " re";
}

// rect: the box's "… re", which the clip and the frame share. lines: room for the layout.
void appendText(std::string &out, const PreparedBox &box, const MemoStyle &style, QStringView text,
                const std::string &rect, PdfFontSet &fonts, std::vector<textlayout::Line> &lines)
{
    textlayout::layoutBox(style, box.widthPx, box.heightPx, text, lines);
    if (lines.empty())
        return;
    const double sizePt = style.fontHeightPx * ptPerPx;
    out += "q ";
    out += rect;
    out += " W n BT ";
    int currentResource = 0;
    double lineX = 0;
    double lineY = 0;
    for (const textlayout::Line &line : lines) {
        const double x = xPt(box.leftPx + line.xPx);
        const double y = yPt(box.topPx + line.baselinePx);
        // Td moves from the previous line's start; in a fresh text object that is the origin.
        pdfsyntax::appendNumber(out, x - lineX);
        out += ' ';
        pdfsyntax::appendNumber(out, y - lineY);
        out += " Td ";
        fonts.appendShowText(out, style.font, line.text, sizePt, currentResource);
        lineX = x;
        lineY = y;
    }
    out += "ET Q\n";
}

} // namespace

std::string pageContent(const PreparedPage &page, PdfFontSet &fonts)
{
    std::string out;
    out.reserve(page.boxes().size() * 160 + 64);
    std::string frames;
    std::string rect;
    std::vector<textlayout::Line> lines;
    for (const PreparedBox &box : page.boxes()) {
        const MemoStyle &style = page.style(box);
        rect.clear();
        appendRect(rect, box);
        appendText(out, box, style, page.text(box), rect, fonts, lines);
        if (style.frame) {
            frames += rect;
            frames += '\n';
        }
    }
    if (!frames.empty()) {
        out += "0 G 0.75 w\n";
        out += frames;
        out += "S\n";
    }
    return out;
}

} // namespace pdfpage
