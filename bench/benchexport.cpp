/*
 * Drives a ReportJob through prepare, copyRows and stream in that order, with a fixed date and
 * progress that reports nowhere.
 */
#include "benchexport.h"

#include "platform/progress.h"
#include "report/reportjob.h"

using namespace Qt::StringLiterals;

bool exportAsTheCommandDoes(const CellSource &table, bool showReadings, std::unique_ptr<ReportOutput> output)
{
    ReportJob job;
    job.prepare(table, TableKind::Basic, showReadings, u"09.12.2026"_s);
    job.copyRows();
    NullProgress progress;
    return job.stream(std::move(output), progress);
}
