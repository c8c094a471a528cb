#include "report/reportjob.h"

#include "platform/progress.h"
#include "report/backgroundoutput.h"
#include "report/reportbuilder.h"
#include "report/reportoutput.h"
#include "report/reportpreparation.h"
#include "tables/cellsource.h"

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

void ReportJob::prepare(const CellSource &table, TableKind kind, bool showReadings, const QString &dateText,
                        Rows rows, Progress *copying)
{
    prepareReport(m_layout, m_dataSet, dateText, showReadings, table.rowCount());
    if (rows == Rows::Borrowed)
        m_rows = std::make_shared<const ReportRows>(ReportRows::borrow(table, kind, showReadings));
    else if (copying)
        m_rows = std::make_shared<const ReportRows>(ReportRows::capture(CountedTable(table, *copying), kind, showReadings));
    else
        m_rows = std::make_shared<const ReportRows>(ReportRows::capture(table, kind, showReadings));
}

void ReportJob::start(ReportOutput *output)
{
    m_pages = ReportPages();
    if (output) {
        m_resolver.emplace(*m_rows, m_dataSet);
        m_builder = std::make_unique<ReportBuilder>(m_layout, m_dataSet, *m_resolver, m_printing, output);
    } else {
        m_builder = std::make_unique<ReportBuilder>(m_layout, m_dataSet, m_rows, m_pages);
    }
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
    progress.setValue(m_builder->recordsBuilt());
}

void ReportJob::abandon()
{
    m_builder.reset();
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
    // The pages are written on a second thread while the next ones are built.
    BackgroundOutput background(std::move(output));
    if (!background.open())
        return false;
    start(&background);
    runToEnd(progress);
    abandon();
    return background.finish();
}

bool ReportJob::write(std::unique_ptr<ReportOutput> output, Progress &progress) const
{
    BackgroundOutput background(std::move(output));
    return writeReport(background, m_pages, progress);
}
