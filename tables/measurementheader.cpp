/*
 * Draws the header sections the model flags with MeasurementModel::HighlightedHeaderRole in the
 * Active highlight colours of the header's own palette. It does this by changing only the style
 * option that each section is drawn from.
 */
#include "tables/measurementheader.h"

#include "tables/measurementmodel.h"

#include <QStyleOptionHeader>

MeasurementHeader::MeasurementHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
}

void MeasurementHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    // The base fills the option first, so a section that is not flagged, or a header with no
    // model, keeps the style's colours.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const QAbstractItemModel *columns = model();
    if (!columns
        || !columns->headerData(logicalIndex, orientation(), MeasurementModel::HighlightedHeaderRole)
                .toBool()) {
        return;
    }
    // Button for the section's face, Window for styles that fill with it instead.
    const QBrush background = palette().brush(QPalette::Active, QPalette::Highlight);
    option->palette.setBrush(QPalette::Button, background);
    option->palette.setBrush(QPalette::Window, background);
    option->palette.setBrush(QPalette::ButtonText,
                             palette().brush(QPalette::Active, QPalette::HighlightedText));
}
