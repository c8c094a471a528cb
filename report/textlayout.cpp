#include "report/textlayout.h"

#include "report/fontmetrics.h"

#include <QStringView>

namespace textlayout {

namespace {

constexpr double kInsetLeftPx = 2;
constexpr double kInsetRightPx = 2;
constexpr double kInsetTopPx = 1;
constexpr double kInsetBottomPx = 1;
constexpr double kExtraLineSpacingPx = 2;
// Widths are sums of doubles; a line that fits exactly must not wrap through rounding noise.
constexpr double kFitTolerancePx = 1e-9;

// Below this many characters a width summed in integer font units and scaled once differs
// from the same width summed pixel by pixel by far less than kFitsSurelyBelow of it.
constexpr qsizetype kExactSumChars = 1'000'000;
constexpr double kFitsSurelyBelow = 1 - 1e-9;

// Breaks one stored line greedily: at the last space before the overflow (that space is
// dropped), or before the overflowing character when the line has no space; a single
// character too wide for the line stands alone rather than looping. Appends a line per
// piece, its width in xPx.
void wrapStoredLine(QStringView line, ReportFont font, double fontHeightPx, double limitPx,
                    std::vector<Line> &out)
{
    // Most stored lines fit whole: one sum of their advances shows it.
    const double wholePx = fontmetrics::textWidthPx(font, line, fontHeightPx);
    if (line.size() < kExactSumChars && wholePx < limitPx * kFitsSurelyBelow) {
        out.push_back({line, wholePx, 0});
        return;
    }
    const fontmetrics::FontFace &face = fontmetrics::face(font);
    const double pxPerUnit = fontHeightPx / face.unitsPerEm;
    qsizetype start = 0;
    while (start < line.size()) {
        double widthPx = 0;
        qsizetype lastSpace = -1;
        qsizetype i = start;
        qsizetype next = line.size();
        qsizetype end = line.size();
        for (; i < line.size(); ++i) {
            const QChar c = line[i];
            widthPx += fontmetrics::advanceUnits(face, c.unicode()) * pxPerUnit;
            if (widthPx > limitPx + kFitTolerancePx && i > start) {
                if (c == u' ') {
                    end = i;
                    next = i + 1;
                } else if (lastSpace >= start) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            if (c == u' ')
                lastSpace = i;
        }
        const QStringView piece = line.mid(start, end - start);
        out.push_back({piece, fontmetrics::textWidthPx(font, piece, fontHeightPx), 0});
        start = next;
    }
}

} // namespace

void layoutBox(const MemoStyle &style, double widthPx, double heightPx, QStringView text,
               std::vector<Line> &lines)
{
    lines.clear();
    if (text.isEmpty())
        return;

    const fontmetrics::FontFace &face = fontmetrics::face(style.font);
    const double ascentPx = face.ascent * style.fontHeightPx / face.unitsPerEm;
    const double lineHeightPx = (face.ascent - face.descent) * style.fontHeightPx / face.unitsPerEm;
    const double innerWidthPx = widthPx - kInsetLeftPx - kInsetRightPx;

    // The pieces first, each line's xPx holding its width until the block's height is known.
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QStringView stored = text.mid(lineStart, lineEnd - lineStart);
        if (stored.isEmpty())
            lines.push_back({stored, 0, 0});
        else
            wrapStoredLine(stored, style.font, style.fontHeightPx, innerWidthPx, lines);
        lineStart = lineEnd + 1;
    }

    const double stepPx = lineHeightPx + kExtraLineSpacingPx;
    const double blockHeightPx = lines.size() * lineHeightPx + (lines.size() - 1) * kExtraLineSpacingPx;
    double topPx = kInsetTopPx;
    if (style.vAlign == VAlign::Center)
        topPx = (heightPx - blockHeightPx) / 2;
    else if (style.vAlign == VAlign::Bottom)
        topPx = heightPx - kInsetBottomPx - blockHeightPx;

    std::size_t shown = 0;
    for (Line &line : lines) {
        if (topPx >= heightPx)
            break;
        const double pieceWidthPx = line.xPx;
        line.xPx = kInsetLeftPx;
        if (style.hAlign == HAlign::Center)
            line.xPx += (innerWidthPx - pieceWidthPx) / 2;
        else if (style.hAlign == HAlign::Right)
            line.xPx += innerWidthPx - pieceWidthPx;
        line.baselinePx = topPx + ascentPx;
        topPx += stepPx;
        ++shown;
    }
    lines.resize(shown);
}

std::vector<Line> layoutBox(const MemoStyle &style, double widthPx, double heightPx, QStringView text)
{
    std::vector<Line> lines;
    layoutBox(style, widthPx, heightPx, text, lines);
    return lines;
}

} // namespace textlayout
