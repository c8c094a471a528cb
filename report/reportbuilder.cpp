#include "report/reportbuilder.h"

#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "report/valueresolver.h"

#include <stdexcept>

namespace {

// The later pages hold exactly 38 lines: 38 × 18.89765 px equals the printable height, and
// summed doubles must not push the last one off the page.
constexpr double kFitTolerancePx = 1e-6;

// Where each band of a report stands in print order.
constexpr int kTitleBand = 0;
constexpr int kHeaderBand = 1;
constexpr int kFirstDataBand = 2;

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
            c.segments.push_back({QString(), reportfields::indexOf(QStringView(text).mid(open + 1, close - open - 1)), true});
            pos = close + 1;
        }
        compiled.memos.push_back(std::move(c));
    }
    return compiled;
}

// The memo's text for the record valueOf reads (field index → text); built in scratch unless
// the memo is one reference, whose text is taken where it lies.
template <typename ValueOf>
QStringView expand(const CompiledReport::Memo &memo, QString &scratch, const ValueOf &valueOf)
{
    if (memo.segments.size() == 1 && memo.segments.front().field >= 0)
        return valueOf(memo.segments.front().field);
    scratch.clear();
    for (const CompiledReport::Segment &s : memo.segments) {
        if (!s.isField)
            scratch += s.literal;
        else if (s.field >= 0) // a name that is no field leaves the engine's empty value
            scratch += valueOf(s.field);
    }
    return scratch;
}

// Adds the band's boxes to the page, the band's top topPx from the page's.
template <typename ValueOf>
void printBand(PreparedPage &page, const CompiledReport::Band &band, double topPx, QString &scratch,
               const ValueOf &valueOf)
{
    for (const CompiledReport::Memo &c : band.memos)
        page.addBox(c.style, c.leftPx, topPx + c.topPx, c.widthPx, c.heightPx, expand(c, scratch, valueOf));
}

} // namespace

const PreparedPage &ReportPages::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("report page outside the report");
    const int from = m_pageStarts[std::size_t(index)];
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
        printBand(page, compiled, cursorPx, scratch, [&](int field) { return m_rows->value(record, field); });
        cursorPx += compiled.heightPx;
    }
    m_made = std::move(page);
    m_madeIndex = index;
    m_madeEnd = to;
    return m_made;
}

ReportBuilder::ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, const ValueResolver &resolver,
                             PreparedReport &out, ReportOutput *output)
    : m_layout(layout), m_dataSet(dataSet), m_resolver(&resolver), m_printed(&out), m_output(output),
      m_pages(m_ownPages)
{
}

ReportBuilder::ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, std::shared_ptr<const ReportRows> rows,
                             ReportPages &out)
    : m_layout(layout), m_dataSet(dataSet), m_rows(std::move(rows)), m_pages(out)
{
}

void ReportBuilder::place(const CompiledReport::Band &band)
{
    const double pageHeightPx = m_report->pageHeightPx;
    if (m_cursorPx + band.heightPx > pageHeightPx + kFitTolerancePx && m_cursorPx > 0) {
        m_pages.m_pageStarts.push_back(m_pages.m_bandsLaidOut);
        m_cursorPx = 0;
        if (m_printed) {
            if (m_output) {
                m_output->addPage(m_printed->pages.back());
                m_printed->pages.pop_back();
            }
            // A later page is all data lines: size it once instead of growing it box by box.
            const auto linesPerPage = std::size_t((pageHeightPx + kFitTolerancePx) / band.heightPx);
            m_printed->pages.emplace_back(m_report->styles).reserve(linesPerPage * band.memos.size(), 0);
        }
    }
    if (m_printed)
        printBand(m_printed->pages.back(), band, m_cursorPx, m_value, [this](int field) { return m_resolver->value(field); });
    m_cursorPx += band.heightPx;
    ++m_pages.m_bandsLaidOut;
}

void ReportBuilder::finish()
{
    m_finished = true;
    if (m_output) {
        m_output->addPage(m_printed->pages.back());
        m_printed->pages.pop_back();
    }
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
    m_pages.m_rows = m_rows;
    m_pages.m_pageStarts.push_back(kTitleBand);
    m_cursorPx = 0;
    m_recordsBuilt = 0;
    m_finished = false;
    if (m_printed) {
        m_printed->pages.clear();
        m_printed->pages.emplace_back(m_report->styles)
            .reserve(m_report->title.memos.size() + m_report->header.memos.size(), 0);
    }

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
        m_dataSet.next();
        if (m_dataSet.eof())
            finish();
    }
    return m_finished;
}
