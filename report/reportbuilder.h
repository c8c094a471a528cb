#pragma once

#include "report/preparedpage.h"
#include "report/valueresolver.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct ReportBand;
class ReportLayout;
class ReportOutput;
class UserDataSet;

// The layout's bands as one build prints them: visible memos only, each text split into
// literals and field references. Shared by the pages of the build, never changed.
struct CompiledReport
{
    struct Segment
    {
        QString literal;
        int field = -1; // reportfields index; -1 for a name that is no report field
        bool isField = false;
    };
    struct Memo
    {
        int style;      // index into styles
        double leftPx;
        double topPx;
        double widthPx;
        double heightPx;
        std::vector<Segment> segments;
    };
    struct Band
    {
        double heightPx = 0;
        std::vector<Memo> memos;
    };

    std::shared_ptr<const StyleTable> styles;
    Band title;
    Band header;
    Band data;
    double pageHeightPx = 0;
};

// The pages of a build: each page is made when it is asked for, from the rows the build read,
// through the build's value resolver. A page costs 4 bytes until then, so a report of a million
// records holds its rows and little more. Later changes of the layout or a new preparation do
// not reach these pages.
class ReportPages final : public PageSource
{
public:
    ReportPages() = default;

    int pageCount() const override { return int(m_pageStarts.size()); }
    // The page being filled by a build under way holds the records laid out so far.
    const PreparedPage &page(int index) const override;

private:
    friend class ReportBuilder;

    std::shared_ptr<const CompiledReport> m_report;
    std::optional<ValueResolver> m_resolver;
    // The bands in print order: the title, the header when there are records, then one data
    // line per record; each page's first band, and how many are laid out.
    std::vector<int> m_pageStarts;
    int m_bandsLaidOut = 0;
    // The page made last, kept for the next call that asks for it with the same bands.
    mutable int m_madeIndex = -1;
    mutable int m_madeEnd = 0;
    mutable PreparedPage m_made;
};

// Builds the layout into pages: the title at the top of page 1, the header before the first
// record, one data line per record of the data source, bands stacked without gaps and a new
// page (no title, no header) for a line that does not fit. Work is done in steps so that a
// previewed build can let the window repaint between them. Invisible memos give no box and
// their text is not expanded.
class ReportBuilder
{
public:
    // Lays the pages out into out, which makes each through the resolver when it is asked for.
    // With an output, each page is also made and handed to it as the page closes: when the
    // next line does not fit, and when the last record is laid out.
    ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, ValueResolver resolver, ReportPages &out,
                  ReportOutput *output = nullptr);

    // Discards the pages in out, lays out the title and moves to the first record. Memo
    // visibility, texts and styles are read here; later changes of the layout wait for the
    // next build, and the pages never refer back to it.
    void start();
    // Lays out up to maxRecords data lines; true once the last record is laid out (and its page
    // handed to the output). Errors of the resolver propagate; the pages laid out so far stay.
    bool step(int maxRecords);

    bool finished() const { return m_finished; }
    int recordsBuilt() const { return m_recordsBuilt; }

private:
    // Lays out the next band, closing the page first when the band does not fit.
    void place(const CompiledReport::Band &band);
    // Hands the last page to the output, if any.
    void closePage();
    void finish();

    const ReportLayout &m_layout;
    UserDataSet &m_dataSet;
    ValueResolver m_resolver;
    ReportPages &m_pages;
    ReportOutput *m_output;
    std::shared_ptr<const CompiledReport> m_report;
    double m_cursorPx = 0;
    int m_recordsBuilt = 0;
    bool m_finished = true;
};
