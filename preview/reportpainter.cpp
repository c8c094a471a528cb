/*
 * Draws one prepared page with a QPainter in page pixels: for each box it lays out the text with
 * textlayout, selects the font for the box's style and draws the lines clipped to the box. Frame
 * edges are gathered as the boxes are visited and drawn together once all text is done. The
 * painter's state is saved and restored around the whole page, so the caller keeps its pen, brush,
 * font, transform and clipping.
 */
#include "preview/reportpainter.h"

#include "report/textlayout.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <array>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The face a report font is drawn with: "Arial" or "Segoe UI", Liberation Sans where those
// are missing.
QFont reportQFont(ReportFont font, double heightPx)
{
    QFont f;
    f.setFamilies(font == ReportFont::SegoeUiBold ? QStringList{u"Segoe UI"_s, u"Liberation Sans"_s}
                                                  : QStringList{u"Arial"_s, u"Liberation Sans"_s});
    // Rounded to whole pixels, the same rounding paintPage uses to decide whether a cached font
    // still fits the style.
    f.setPixelSize(int(std::lround(heightPx)));
    // Every face other than ArialRegular is bold, so Segoe UI is only ever drawn bold.
    f.setBold(font != ReportFont::ArialRegular);
    // Unhinted outlines scale evenly to the printer; the line positions are ours anyway.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

void paintPage(QPainter &painter, const PreparedPage &page)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);

    // One QFont per face and size, set only when it changes: building fonts per box is slow.
    std::array<QFont, 3> fonts;
    // The pixel size each cached font was built for, indexed like fonts by the font's enum value.
    std::array<int, 3> fontPixels{};
    int currentFont = -1;
    std::vector<QLineF> frames;
    frames.reserve(page.boxes().size() * 4);

    for (const PreparedBox &box : page.boxes()) {
        const MemoStyle &style = page.style(box);
        const QRectF rect(box.leftPx, box.topPx, box.widthPx, box.heightPx);
        // Frames are collected here and drawn after all text with clipping off, so no box's clip
        // cuts a frame edge.
        if (style.frame) {
            frames.emplace_back(rect.topLeft(), rect.topRight());
            frames.emplace_back(rect.bottomLeft(), rect.bottomRight());
            frames.emplace_back(rect.topLeft(), rect.bottomLeft());
            frames.emplace_back(rect.topRight(), rect.bottomRight());
        }
        const std::vector<textlayout::Line> lines =
            textlayout::layoutBox(style, box.widthPx, box.heightPx, page.text(box));
        // A box without text lines keeps its frame but changes neither the font nor the clip.
        if (lines.empty())
            continue;
        const int fontIndex = int(style.font);
        const int pixels = int(std::lround(style.fontHeightPx));
        if (fontPixels[fontIndex] != pixels) {
            fonts[fontIndex] = reportQFont(style.font, style.fontHeightPx);
            fontPixels[fontIndex] = pixels;
            // A rebuilt font must be set on the painter again, even when the same face was already
            // current.
            currentFont = -1;
        }
        if (fontIndex != currentFont) {
            painter.setFont(fonts[fontIndex]);
            currentFont = fontIndex;
        }
        // Text running past the box is cut at its edges instead of spilling onto neighbouring
        // boxes.
        painter.setClipRect(rect, Qt::ReplaceClip);
        for (const textlayout::Line &line : lines)
            painter.drawText(QPointF(box.leftPx + line.xPx, box.topPx + line.baselinePx),
                             QString::fromRawData(line.text.data(), line.text.size()));
    }
    painter.setClipping(false);
    painter.drawLines(frames.data(), int(frames.size()));
    painter.restore();
}
