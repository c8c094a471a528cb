/*
 * Ties a preparation, the rows it reads, a builder and an optional background output into one
 * build. prepare() fills the layout and data set and borrows the table's rows, which copyRows()
 * may replace with a copy. start() makes a fresh builder over those rows, and the builder sends
 * each closed page to the output that openOutput() opened. The builder holds the output by raw
 * pointer, so every ending path destroys the builder first. The member order makes the destructor
 * do the same.
 */
#include "report/reportjob.h"

#include "platform/progress.h"
#include "report/backgroundoutput.h"
#include "report/reportbuilder.h"
#include "report/reportoutput.h"
#include "report/reportpreparation.h"
#include "tables/cellsource.h"

#include <QScopeGuard>

namespace {

// Rows copied between two progress updates of a copy.
constexpr int kCopyRowsPerUpdate = 1024;

// The table as a copy reads it, row by row, telling progress how far the copy is.
class CountedTable final : public CellSource
{
public:
    CountedTable(const CellSource &table, Progress &progress) : m_table(table), m_progress(progress)
    {
        m_progress.setMaximum(table.rowCount());
    }

    int columnCount() const override { return m_table.columnCount(); }
    int rowCount() const override { return m_table.rowCount(); }
    QString cellText(int column, int row) const override
    {
        count(row);
        return m_table.cellText(column, row);
    }
    QStringView cellView(int column, int row, QString &scratch) const override
    {
        count(row);
        return m_table.cellView(column, row, scratch);
    }

private:
    // Progress moves only on rows that are multiples of 1024: reading row 2048 sets 2048, while
    // other rows only update the remembered row.
    void count(int row) const
    {
        if (row != m_row) {
            m_row = row;
            if (row > 0 && row % kCopyRowsPerUpdate == 0)
                m_progress.setValue(row);
        }
    }

    const CellSource &m_table;
    Progress &m_progress;
    mutable int m_row = 0;
};

} // namespace

ReportJob::ReportJob() = default;
ReportJob::~ReportJob() = default;

void ReportJob::prepare(const CellSource &table, TableKind kind, bool showReadings, const QString &dateText)
{
    prepareReport(m_layout, m_dataSet, dateText, showReadings, table.rowCount());
    // The borrowed rows point at table, which is why the table must stay unchanged until the build
    // ends or its rows are copied.
    m_rows = std::make_shared<const ReportRows>(ReportRows::borrow(table, kind, showReadings));
    m_table = &table;
    m_kind = kind;
    m_showReadings = showReadings;
}

void ReportJob::copyRows(Progress *copying)
{
    ReportRows rows = copying ? ReportRows::capture(CountedTable(*m_table, *copying), m_kind, m_showReadings)
                              : ReportRows::capture(*m_table, m_kind, m_showReadings);
    // m_rows changes only after the copy is complete, so a throw while copying leaves the previous
    // rows in place.
    m_rows = std::make_shared<const ReportRows>(std::move(rows));
}

bool ReportJob::openOutput(std::unique_ptr<ReportOutput> output)
{
    // Ending any earlier build first keeps its builder from handing pages to the new output.
    abandon();
    m_output = std::make_unique<BackgroundOutput>(std::move(output));
    if (m_output->open())
        return true;
    m_output.reset();
    return false;
}

void ReportJob::start()
{
    m_pages = ReportPages();
    m_builder = std::make_unique<ReportBuilder>(m_layout, m_dataSet, ValueResolver(m_rows), m_pages, m_output.get());
    m_builder->start();
}

bool ReportJob::step(int maxRecords)
{
    return m_builder->step(maxRecords);
}

void ReportJob::runToEnd(Progress &progress)
{
    progress.setMaximum(recordCount());
    while (!m_builder->step(kSliceRecords))
        progress.setValue(m_builder->recordsBuilt());
    // After the loop this reports the final count, which a last partial slice would otherwise
    // leave out.
    progress.setValue(m_builder->recordsBuilt());
}

bool ReportJob::finishOutput()
{
    m_builder.reset();
    const bool finished = m_output->finish();
    m_output.reset();
    return finished;
}

void ReportJob::abandon()
{
    // The builder hands its pages to the output: it goes first.
    m_builder.reset();
    m_output.reset();
}

void ReportJob::release()
{
    m_pages = ReportPages();
    m_rows.reset();
}

bool ReportJob::finished() const
{
    return m_builder && m_builder->finished();
}

int ReportJob::recordsBuilt() const
{
    return m_builder ? m_builder->recordsBuilt() : 0;
}

bool ReportJob::stream(std::unique_ptr<ReportOutput> output, Progress &progress)
{
    if (!openOutput(std::move(output)))
        return false;
    // A build that fails leaves no file.
    auto failed = qScopeGuard([this] { abandon(); });
    start();
    runToEnd(progress);
    failed.dismiss();
    return finishOutput();
}
