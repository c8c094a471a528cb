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
    m_rows = std::make_shared<const ReportRows>(ReportRows::borrow(table, kind, showReadings));
    m_table = &table;
    m_kind = kind;
    m_showReadings = showReadings;
}

void ReportJob::copyRows(Progress *copying)
{
    if (copying)
        m_rows = std::make_shared<const ReportRows>(ReportRows::capture(CountedTable(*m_table, *copying), m_kind, m_showReadings));
    else
        m_rows = std::make_shared<const ReportRows>(ReportRows::capture(*m_table, m_kind, m_showReadings));
}

void ReportJob::start()
{
    startInto(nullptr);
}

void ReportJob::startInto(ReportOutput *output)
{
    m_pages = ReportPages();
    m_builder = std::make_unique<ReportBuilder>(m_layout, m_dataSet, ValueResolver(m_rows), m_pages, output);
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

bool ReportJob::stream(std::unique_ptr<ReportOutput> output, Progress &progress, const std::function<void()> &opened)
{
    // The pages are written on a second thread while the next ones are built.
    BackgroundOutput background(std::move(output));
    if (!background.open())
        return false;
    if (opened)
        opened();
    // The builder hands its pages to the output: it must not outlive it, also when the build fails.
    const auto builderGoes = qScopeGuard([this] { abandon(); });
    startInto(&background);
    runToEnd(progress);
    return background.finish();
}
