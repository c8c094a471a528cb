#pragma once

#include "report/preparedpage.h"
#include "report/reportbuilder.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "report/valueresolver.h"
#include "tables/tablekind.h"

#include <QString>

#include <memory>
#include <optional>

class CellSource;
class Progress;

// The one way every report command builds: the window's "Отчет", "PDF" and "CSV", the
// preview's exports and the command line. Owns the layout `frxReport1`, the data source
// `frxUserDataSet1`, the rows a build reads and the pages it keeps. A build runs in slices,
// so that a window can repaint between them, or to the end in one call. The pages it keeps
// are laid out only and made one at a time as they are read, from rows they share with the
// job: a new preparation does not change them.
class ReportJob
{
public:
    // Records between two progress updates of a build run to the end.
    static constexpr int kSliceRecords = 500;

    ReportJob();
    ~ReportJob();
    ReportJob(const ReportJob &) = delete;
    ReportJob &operator=(const ReportJob &) = delete;

    // How a build reads the table: from a copy taken now, so that later changes of the table
    // wait for the next build (the window), or from the table itself, which must then stay as
    // it is until the build ends (the command line).
    enum class Rows { Copied, Borrowed };

    // The steps every report command takes before it builds (dateText into `Memo40`, `Memo42`
    // shown only with showReadings, one record per row), then the table's rows as rows says.
    // Raises the table's AppError when it lacks a column the report reads; the rows of the
    // last preparation stay then. A copy of many rows counts the rows copied on copying, if
    // given, so that a window can repaint while it is taken.
    void prepare(const CellSource &table, TableKind kind, bool showReadings, const QString &dateText,
                 Rows rows = Rows::Copied, Progress *copying = nullptr);

    // Starts a build of what was prepared last, discarding the pages kept so far. With an
    // output, each page is printed and goes there once complete, and no page is kept.
    void start(ReportOutput *output = nullptr);
    // Builds up to maxRecords records; true once the build is complete. An error of the build
    // propagates; the build then stays unfinished until abandon().
    bool step(int maxRecords);
    // Builds the rest in slices, progress counting records after each one.
    void runToEnd(Progress &progress);
    // Ends the build, complete or not; the pages kept so far stay.
    void abandon();
    void clearPages() { m_pages = ReportPages(); }
    // Lets go of the pages and of the rows of the last preparation, when nothing shows them.
    void release();

    // Builds what was prepared last page by page into the output, which writes each page on
    // a second thread while the next is built, and completes the file; false when the file
    // cannot be created (nothing is built then) or written. A build error propagates and no
    // file is left.
    bool stream(std::unique_ptr<ReportOutput> output, Progress &progress);
    // Writes the pages kept, made one after the other here and written on a second thread,
    // progress counting pages; false as writeReport.
    bool write(std::unique_ptr<ReportOutput> output, Progress &progress) const;

    bool isBuilding() const { return m_builder != nullptr; }
    // True when the build under way has built its last record.
    bool finished() const;
    int recordsBuilt() const;
    int recordCount() const { return m_dataSet.rangeEndCount(); }

    ReportLayout &frxReport1() { return m_layout; }
    const UserDataSet &frxUserDataSet1() const { return m_dataSet; }
    const ReportPages &pages() const { return m_pages; }

private:
    ReportLayout m_layout;
    UserDataSet m_dataSet;
    std::shared_ptr<const ReportRows> m_rows;
    // A build that prints its pages: the resolver it reads and the page it fills.
    std::optional<ValueResolver> m_resolver;
    PreparedReport m_printing;
    ReportPages m_pages;
    std::unique_ptr<ReportBuilder> m_builder;
};
