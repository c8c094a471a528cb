#pragma once

#include "tests/report/recordingoutput.h"

#include "tests/support/faketable.h"

#include "report/reportbuilder.h"
#include "report/reportlayout.h"
#include "report/reportpreparation.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "report/valueresolver.h"

#include <QString>

#include <memory>

// A basic table of n rows whose cells read "r<row>c<column>", with a first reading in each.
inline FakeTable basicTable(int rows)
{
    FakeTable table(TableKind::Basic);
    for (int r = 0; r < rows; ++r)
        table.addRow(QStringLiteral("r%1").arg(r), {{23, QStringLiteral("4120")}});
    return table;
}

// One complete build of a table, prepared as the report commands prepare it, its rows copied,
// and every page as the build handed it to its output.
struct BuiltReport
{
    ReportLayout layout;
    UserDataSet dataSet;
    OutputLog log;
    const PreparedReport &report = log.report;

    BuiltReport(const CellSource &table, bool showReadings, int sliceRecords = 1000)
    {
        prepareReport(layout, dataSet, QStringLiteral("09.12.2026"), showReadings, table.rowCount());
        const ValueResolver resolver(
            std::make_shared<const ReportRows>(ReportRows::capture(table, TableKind::Basic, showReadings)));
        ReportPages pages;
        RecordingOutput output(log);
        ReportBuilder builder(layout, dataSet, resolver, pages, &output);
        builder.start();
        while (!builder.step(sliceRecords)) {
        }
    }
};
