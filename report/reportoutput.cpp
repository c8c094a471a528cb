#include "report/reportoutput.h"

#include "platform/progress.h"

// Stops at a failed open before any page is made; progress counts the pages handed over.
bool writeReport(ReportOutput &output, const PageSource &report, Progress &progress)
{
    if (!output.open())
        return false;
    const int pages = report.pageCount();
    progress.setMaximum(pages);
    for (int index = 0; index < pages; ++index) {
        output.addPage(report.page(index));
        progress.setValue(index + 1);
    }
    return output.finish();
}
