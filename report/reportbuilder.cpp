/*
 * Compiles the layout's three bands once per build, then lays bands out by height alone, recording
 * only where each page starts. Boxes are made later, when ReportPages::page() is asked for a page.
 * Bands are numbered 0 for the title, 1 for the header, then 2 onward, one per record. A band
 * number therefore tells both which compiled band it is and which record it shows. place() closes
 * a page when the next band would overflow it, and closePage() makes that page for the output.
 */
#include "report/reportbuilder.h"

#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportrows.h"
#include "report/userdataset.h"

#include <stdexcept>

namespace {

// The later pages hold exactly 38 lines: 38 × 18.89765 px equals the printable height, and
// summed doubles must not push the last one off the page.
constexpr double kFitTolerancePx = 1e-6;

// Where each band of a report stands in print order.
constexpr int kTitleBand = 0;
constexpr int kHeaderBand = 1;
constexpr int kFirstDataBand = 2;

// Each visible memo adds its own style entry, so style indices follow memo order across title,
// header and data. Text splits at bracket pairs: "A [Cell1] B" gives the literal "A ", a field,
// and the literal " B". A '[' with no later ']' keeps the rest as literal text.
CompiledReport::Band compile(const ReportBand &band, StyleTable &styles)
{
    CompiledReport::Band compiled;
    compiled.heightPx = band.heightPx;
    for (const ReportMemo &memo : band.memos) {
        if (!memo.visible)
            continue;
        CompiledReport::Memo c{int(styles.size()), memo.leftPx, memo.topPx, memo.widthPx, memo.heightPx, {}};
        styles.push_back(memo.style);
        const QString &text = memo.text;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype open = text.indexOf(u'[', pos);
            const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
            if (close < 0) {
                c.segments.push_back({text.mid(pos), -1, false});
                break;
            }
            if (open > pos)
                c.segments.push_back({text.mid(pos, open - pos), -1, false});
            // A bracketed name that is no report field still yields a field segment with field -1,
            // so both the brackets and the name vanish from the output.
            c.segments.push_back({QString(), reportfields::indexOf(QStringView(text).mid(open + 1, close - open - 1)), true});
            pos = close + 1;
        }
        compiled.memos.push_back(std::move(c));
    }
    return compiled;
}

// The memo's text for the record; built in scratch unless the memo is one reference, whose text
// is taken where it lies.
QStringView expand(const CompiledReport::Memo &memo, QString &scratch, const ValueResolver &resolver, int record)
{
    // A memo that is a single known field returns the resolver's view directly and skips the
    // scratch copy.
    if (memo.segments.size() == 1 && memo.segments.front().field >= 0)
        return resolver.value(record, memo.segments.front().field);
    scratch.clear();
    for (const CompiledReport::Segment &s : memo.segments) {
        if (!s.isField)
            scratch += s.literal;
        else if (s.field >= 0) // a name that is no field leaves the engine's empty value
            scratch += resolver.value(record, s.field);
    }
    return scratch;
}

} // namespace

const PreparedPage &ReportPages::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("report page outside the report");
    const int from = m_pageStarts[std::size_t(index)];
    // The last page ends at the bands laid out so far, so it grows while a build runs. A kept page
    // is reused only when both its index and its end still match.
    const int to = index + 1 < pageCount() ? m_pageStarts[std::size_t(index) + 1] : m_bandsLaidOut;
    if (index == m_madeIndex && to == m_madeEnd)
        return m_made;
    const CompiledReport &report = *m_report;
    PreparedPage page(report.styles);
    page.reserve(std::size_t(to - from) * report.data.memos.size(), 0);
    QString scratch;
    double cursorPx = 0;
    for (int band = from; band < to; ++band) {
        const CompiledReport::Band &compiled =
            band == kTitleBand ? report.title : band == kHeaderBand ? report.header : report.data;
        const int record = band - kFirstDataBand;
        for (const CompiledReport::Memo &c : compiled.memos)
            page.addBox(c.style, c.leftPx, cursorPx + c.topPx, c.widthPx, c.heightPx,
                        expand(c, scratch, *m_resolver, record));
        cursorPx += compiled.heightPx;
    }
    m_made = std::move(page);
    m_madeIndex = index;
    m_madeEnd = to;
    return m_made;
}

ReportBuilder::ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, ValueResolver resolver,
                             ReportPages &out, ReportOutput *output)
    : m_layout(layout), m_dataSet(dataSet), m_resolver(std::move(resolver)), m_pages(out), m_output(output)
{
}

void ReportBuilder::place(const CompiledReport::Band &band)
{
    // The m_cursorPx > 0 test puts a band taller than a page alone on a page instead of opening
    // empty pages without end. The tolerance lets 38 summed lines that come out a hair over the
    // height still fit.
    if (m_cursorPx + band.heightPx > m_report->pageHeightPx + kFitTolerancePx && m_cursorPx > 0) {
        // This runs before the new start is pushed, so pageCount() - 1 still names the page being
        // closed.
        closePage();
        m_pages.m_pageStarts.push_back(m_pages.m_bandsLaidOut);
        m_cursorPx = 0;
    }
    m_cursorPx += band.heightPx;
    ++m_pages.m_bandsLaidOut;
}

void ReportBuilder::closePage()
{
    if (m_output)
        m_output->addPage(m_pages.page(m_pages.pageCount() - 1));
}

// The last page also reaches the output, even when it holds only the title because there are no
// records.
void ReportBuilder::finish()
{
    m_finished = true;
    closePage();
}

void ReportBuilder::start()
{
    auto styles = std::make_shared<StyleTable>();
    auto report = std::make_shared<CompiledReport>();
    report->title = compile(m_layout.band(BandKind::ReportTitle), *styles);
    report->header = compile(m_layout.band(BandKind::Header), *styles);
    report->data = compile(m_layout.band(BandKind::MasterData), *styles);
    report->pageHeightPx = m_layout.printableHeightPx();
    report->styles = std::move(styles);
    m_report = std::move(report);

    m_pages = ReportPages();
    m_pages.m_report = m_report;
    m_pages.m_resolver = m_resolver;
    m_pages.m_pageStarts.push_back(kTitleBand);
    m_cursorPx = 0;
    m_recordsBuilt = 0;
    m_finished = false;

    place(m_report->title);
    m_dataSet.first();
    if (m_dataSet.eof())
        finish();
    else
        place(m_report->header);
}

bool ReportBuilder::step(int maxRecords)
{
    for (int i = 0; i < maxRecords && !m_finished; ++i) {
        place(m_report->data);
        ++m_recordsBuilt;
        // next() comes before the eof test, so the build finishes on the step that lays out the
        // last record rather than on the step after it.
        m_dataSet.next();
        if (m_dataSet.eof())
            finish();
    }
    return m_finished;
}
