#include "report/reportoutput.h"

#include "platform/progress.h"

bool writeReport(ReportOutput &output, const PreparedReport &report, Progress &progress)
{
    if (!output.open())
        return false;
    progress.setMaximum(int(report.pages.size()));
    int done = 0;
    for (const PreparedPage &page : report.pages) {
        output.addPage(page);
        progress.setValue(++done);
    }
    return output.finish();
}
