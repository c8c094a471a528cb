#pragma once

#include "report/preparedpage.h"

#include <QString>

#include <memory>
#include <vector>

struct ReportBand;
class ReportLayout;
class ReportOutput;
class UserDataSet;
class ValueResolver;

// Builds the layout into prepared pages: the title at the top of page 1, the header before
// the first record, one data line per record of the data source, bands stacked without gaps
// and a new page (no title, no header) for a line that does not fit. Work is done in steps
// so that a previewed build can let the window repaint between them. Invisible memos give
// no box and their text is not expanded.
class ReportBuilder
{
public:
    // With an output, each page goes there once it is complete and out keeps only the page
    // being filled; without one, out keeps every page.
    ReportBuilder(const ReportLayout &layout, UserDataSet &dataSet, const ValueResolver &resolver,
                  PreparedReport &out, ReportOutput *output = nullptr);

    // Discards the pages in out, prints the title and moves to the first record. Memo
    // visibility, texts and styles are read here; later changes of the layout wait for the
    // next build, and the pages never refer back to it.
    void start();
    // Prints up to maxRecords data lines; true once the last record is printed (and its page
    // handed to the output). Errors of the resolver propagate; the pages printed so far stay.
    bool step(int maxRecords);

    bool finished() const { return m_finished; }
    int recordsBuilt() const { return m_recordsBuilt; }

private:
    struct Segment
    {
        QString literal;
        int field = -1; // reportfields index; -1 for a name that is no report field
        bool isField = false;
    };
    struct CompiledMemo
    {
        int style;      // index into the build's style table
        double leftPx;
        double topPx;
        double widthPx;
        double heightPx;
        std::vector<Segment> segments;
    };
    struct CompiledBand
    {
        double heightPx = 0;
        std::vector<CompiledMemo> memos;
    };

    CompiledBand compile(const ReportBand &band, StyleTable &styles) const;
    QStringView expand(const CompiledMemo &memo);
    void print(const CompiledBand &band);
    void newPage(std::size_t expectedBoxes);
    void finish();

    const ReportLayout &m_layout;
    UserDataSet &m_dataSet;
    const ValueResolver &m_resolver;
    PreparedReport &m_out;
    ReportOutput *m_output;
    std::shared_ptr<const StyleTable> m_styles;
    CompiledBand m_data;
    QString m_value;    // the text of the memo being expanded
    double m_pageHeightPx = 0;
    double m_cursorPx = 0;
    int m_recordsBuilt = 0;
    bool m_finished = true;
};
