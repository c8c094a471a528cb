#include "report/reportbuilder.h"

#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "report/valueresolver.h"

namespace {

// The later pages hold exactly 38 lines: 38 × 18.89765 px equals the printable height, and
// summed doubles must not push the last one off the page.
constexpr double kFitTolerancePx = 1e-6;

} // namespace

ReportBuilder::ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, const ValueResolver &resolver,
                             PreparedReport &out, ReportOutput *output)
    : m_layout(layout), m_dataSet(dataSet), m_resolver(resolver), m_out(out), m_output(output)
{
}

ReportBuilder::CompiledBand ReportBuilder::compile(const ReportBand &band, StyleTable &styles) const
{
    CompiledBand compiled;
    compiled.heightPx = band.heightPx;
    for (const ReportMemo &memo : band.memos) {
        if (!memo.visible)
            continue;
        CompiledMemo c{int(styles.size()), memo.leftPx, memo.topPx, memo.widthPx, memo.heightPx, {}};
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

QStringView ReportBuilder::expand(const CompiledMemo &memo)
{
    // A memo that is one reference takes the row's text where it lies.
    if (memo.segments.size() == 1 && memo.segments.front().field >= 0)
        return m_resolver.value(memo.segments.front().field);
    m_value.clear();
    for (const Segment &s : memo.segments) {
        if (!s.isField)
            m_value += s.literal;
        else if (s.field >= 0) // a name that is no field leaves the engine's empty value
            m_value += m_resolver.value(s.field);
    }
    return m_value;
}

void ReportBuilder::newPage(std::size_t expectedBoxes)
{
    if (m_output && !m_out.pages.empty()) {
        m_output->addPage(m_out.pages.back());
        m_out.pages.pop_back();
    }
    m_out.pages.emplace_back(m_styles);
    m_out.pages.back().reserve(expectedBoxes, 0);
    m_cursorPx = 0;
}

void ReportBuilder::print(const CompiledBand &band)
{
    if (m_cursorPx + band.heightPx > m_pageHeightPx + kFitTolerancePx && m_cursorPx > 0) {
        // A later page is all data lines: size it once instead of growing it box by box.
        const auto linesPerPage = std::size_t((m_pageHeightPx + kFitTolerancePx) / band.heightPx);
        newPage(linesPerPage * band.memos.size());
    }
    PreparedPage &page = m_out.pages.back();
    for (const CompiledMemo &c : band.memos)
        page.addBox(c.style, c.leftPx, m_cursorPx + c.topPx, c.widthPx, c.heightPx, expand(c));
    m_cursorPx += band.heightPx;
}

void ReportBuilder::finish()
{
    m_finished = true;
    if (m_output) {
        m_output->addPage(m_out.pages.back());
        m_out.pages.pop_back();
    }
}

void ReportBuilder::start()
{
    m_out.pages.clear();
    m_pageHeightPx = m_layout.printableHeightPx();
    m_recordsBuilt = 0;
    m_finished = false;

    auto styles = std::make_shared<StyleTable>();
    const CompiledBand title = compile(m_layout.band(BandKind::ReportTitle), *styles);
    const CompiledBand header = compile(m_layout.band(BandKind::Header), *styles);
    m_data = compile(m_layout.band(BandKind::MasterData), *styles);
    m_styles = std::move(styles);

    newPage(title.memos.size() + header.memos.size());
    print(title);
    m_dataSet.first();
    if (m_dataSet.eof())
        finish();
    else
        print(header);
}

bool ReportBuilder::step(int maxRecords)
{
    for (int i = 0; i < maxRecords && !m_finished; ++i) {
        print(m_data);
        ++m_recordsBuilt;
        m_dataSet.next();
        if (m_dataSet.eof())
            finish();
    }
    return m_finished;
}
