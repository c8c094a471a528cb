/*
 * Editing commands on a MeasurementGrid: each forwards to grid calls and takes its column range
 * from TableDefinition, either the shared lastAlignedColumn or the fixedFieldCount of the grid's
 * own definition.
 */
#include "tables/tablecommands.h"

#include "tables/measurementgrid.h"
#include "tables/tabledefinition.h"

int alignWidth(int outerWidthPx)
{
    return (outerWidthPx - 40) / 20;
}

void alignColumns(MeasurementGrid &grid, int widthPx)
{
    for (int column = 0; column <= TableDefinition::lastAlignedColumn; ++column)
        grid.setColumnWidth(column, widthPx);
}

void deleteSelectedRows(MeasurementGrid &grid)
{
    grid.deleteRows(grid.selectedRows());
}

void fillFixedColumns(MeasurementGrid &grid)
{
    for (int column = 0; column < grid.definition().fixedFieldCount; ++column)
        grid.setFillMode(column, true);
}
