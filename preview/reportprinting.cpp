/*
 * Prints prepared report pages on A4 landscape paper with no printer margins. printWithDialog sets
 * up the printer, lets the user choose pages and copies, and hands over to printReport, which
 * turns that choice into a page order, scales each page from 96 dpi pixels to the printer's
 * resolution, shifts it by the report's own margin and paints it with paintPage. The outcome is
 * Cancelled, Printed or Failed.
 */
#include "preview/reportprinting.h"

#include "preview/reportpainter.h"
#include "tables/tabledefinition.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Page indices in print order for the printer's range, copies and collation.
std::vector<int> printOrder(const QPrinter &printer, int pageCount)
{
    const QPageRanges ranges = printer.pageRanges();
    // A page range with no ranges set counts as all pages.
    const bool all = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    std::vector<int> selected;
    for (int i = 0; i < pageCount; ++i) {
        // Ranges count pages from 1, indices from 0.
        if (all || ranges.contains(i + 1))
            selected.push_back(i);
    }
    // A driver that makes copies itself gets each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    std::vector<int> order;
    // For 2 pages and 2 copies, collated order is 0,1,0,1 and uncollated 0,0,1,1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            order.insert(order.end(), selected.begin(), selected.end());
    } else {
        for (int page : selected)
            order.insert(order.end(), size_t(copies), page);
    }
    return order;
}

} // namespace

void setUpReportPrinter(QPrinter &printer)
{
    // Full page with zero margins puts the origin at the paper's corner; the report's margin comes
    // from the painter's translation instead.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
}

bool printReport(QPrinter &printer, const PageSource &report)
{
    setUpReportPrinter(printer);
    const std::vector<int> order = printOrder(printer, report.pageCount());
    // Nothing selected counts as a failure, so the caller reports Failed.
    if (order.empty())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Report pages are measured at 96 pixels per inch; at 1200 dpi the scale is 1200 / 96 = 12.5.
    const double scale = printer.resolution() / 96.0;
    const double marginPx = reportpaper::marginMm * reportpaper::pxPerMm;
    bool ok = true;
    for (size_t i = 0; i < order.size() && ok; ++i) {
        // A failed new page ends the loop, and the print then reports failure.
        if (i > 0)
            ok = printer.newPage();
        // The transform is rebuilt for each page so the translations never add up.
        painter.resetTransform();
        painter.scale(scale, scale);
        painter.translate(marginPx, marginPx);
        paintPage(painter, report.page(order[i]));
    }
    return painter.end() && ok;
}

QString reportJobName(TableKind kind)
{
    return u"ЛИРАС-Д7 — отчет, "_s + definitionOf(kind).tabCaption;
}

PrintOutcome printWithDialog(QWidget *parent, const PageSource &report, const QString &jobName,
                             const PrintDialogRunner &runner)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set up before the dialog so it opens on A4 landscape; printReport sets the same layout again
    // after it.
    setUpReportPrinter(printer);
    printer.setDocName(jobName);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    const int pageCount = report.pageCount();
    QPrintDialog dialog(&printer, parent);
    // A report with no pages still gives the dialog the range 1 to 1.
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setFromTo(1, qMax(1, pageCount));
    // A runner, when given, replaces exec and returns the dialog's result.
    if ((runner ? runner(dialog) : dialog.exec()) != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return printReport(printer, report) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
