/*
 * Appends a box only after its style index is checked against the page's style table. Its text
 * goes into the page's one text buffer, and the box records where that text starts and how long it
 * is.
 */
#include "report/preparedpage.h"

#include <stdexcept>

void PreparedPage::addBox(int style, double leftPx, double topPx, double widthPx, double heightPx,
                          QStringView text)
{
    if (!m_styles || style < 0 || std::size_t(style) >= m_styles->size())
        throw std::out_of_range("prepared box with a style the page does not have");
    m_boxes.push_back({leftPx, topPx, widthPx, heightPx, quint32(m_texts.size()), quint32(text.size()),
                       quint16(style)});
    m_texts.append(text);
}

void PreparedPage::reserve(std::size_t boxes, qsizetype textUnits)
{
    m_boxes.reserve(m_boxes.size() + boxes);
    m_texts.reserve(m_texts.size() + textUnits);
}
