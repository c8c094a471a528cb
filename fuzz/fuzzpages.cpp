#include "fuzz/fuzzpages.h"

#include <cstring>
#include <memory>

namespace {

constexpr unsigned char newPage = 0xFF;
// Beyond this a page is larger than any report makes and the writers only get slower.
constexpr std::size_t maxBoxesPerPage = 200;

const std::shared_ptr<const StyleTable> &styles()
{
    static const auto all = std::make_shared<const StyleTable>(StyleTable{
        {QStringLiteral("Memo1"), ReportFont::ArialRegular, 13, HAlign::Left, VAlign::Top, false},
        {QStringLiteral("Memo2"), ReportFont::ArialBold, 16, HAlign::Center, VAlign::Center, true},
        {QStringLiteral("Memo3"), ReportFont::SegoeUiBold, 11, HAlign::Right, VAlign::Bottom, true},
        {QStringLiteral("Memo4"), ReportFont::ArialRegular, 1, HAlign::Center, VAlign::Top, false},
        {QStringLiteral("Memo5"), ReportFont::ArialBold, 72, HAlign::Left, VAlign::Bottom, true},
        {QStringLiteral("Memo6"), ReportFont::SegoeUiBold, 0, HAlign::Right, VAlign::Center, false},
    });
    return all;
}

// A byte as a position or size in report pixels: the page's printable area is about
// 1047 × 718 px; the range reaches past it on every side.
double pixels(unsigned char byte)
{
    return (double(byte) - 16.0) * 5.0;
}

} // namespace

PreparedReport fuzzReport(QByteArrayView bytes)
{
    PreparedReport report;
    report.pages.emplace_back(styles());
    qsizetype pos = 0;
    while (pos + 6 <= bytes.size()) {
        const auto byteAt = [&](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
        if (byteAt(pos) == newPage) {
            report.pages.emplace_back(styles());
            ++pos;
            continue;
        }
        if (report.pages.back().boxes().size() == maxBoxesPerPage)
            report.pages.emplace_back(styles());
        const qsizetype units = qMin<qsizetype>(byteAt(pos + 5), (bytes.size() - pos - 6) / 2);
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data() + pos + 6, std::size_t(units) * 2);
        report.pages.back().addBox(int(byteAt(pos) % styles()->size()), pixels(byteAt(pos + 1)),
                                   pixels(byteAt(pos + 2)), pixels(byteAt(pos + 3)), pixels(byteAt(pos + 4)),
                                   text);
        pos += 6 + units * 2;
    }
    return report;
}
