#pragma once

#include <QHeaderView>

// The column header of a measurement table. A section whose model answers true for
// MeasurementModel::HighlightedHeaderRole is drawn in the highlight colours of the header's
// palette, whatever the colour group, as the tables have always shown them; the others in
// the style's own header colour.
class MeasurementHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit MeasurementHeader(QWidget *parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
