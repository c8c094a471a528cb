#pragma once

#include "report/reportbuilder.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportrows.h"
#include "report/userdataset.h"
#include "tables/tablekind.h"

#include <QString>

#include <memory>

class BackgroundOutput;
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

    // The steps every report command takes before it builds (dateText into `Memo40`, `Memo42`
    // shown only with showReadings, one record per row). The table's rows are read where they
    // are, as the build asks for them: the table must stay as it is until the build ends, or
    // its rows be copied first. Raises the table's AppError when it lacks a column the report
    // reads; the rows of the last preparation stay then.
    void prepare(const CellSource &table, TableKind kind, bool showReadings, const QString &dateText);
    // Copies the rows of the table prepared last, so that later changes of the table wait for
    // the next build (the window). A copy of many rows counts the rows copied on copying, if
    // given, so that a window can repaint while it is taken.
    void copyRows(Progress *copying = nullptr);

    // Creates the file the next build writes, through an output that writes each page on a
    // second thread while the next is built; false when it cannot be created. A build under
    // way ends first.
    bool openOutput(std::unique_ptr<ReportOutput> output);
    // Starts a build of what was prepared last, discarding the pages kept so far. With an open
    // output, each page also goes there as it closes.
    void start();
    // Builds up to maxRecords records; true once the build is complete. An error of the build
    // propagates; the build then stays unfinished until abandon().
    bool step(int maxRecords);
    // Builds the rest in slices, progress counting records after each one.
    void runToEnd(Progress &progress);
    // Completes the file of the build that has built its last record and puts it in place of
    // the target, ending the build; false when anything failed, and then the target stays as it
    // was.
    bool finishOutput();
    // Ends the build, complete or not; the pages kept so far stay. An open output is dropped
    // without its file.
    void abandon();
    void clearPages() { m_pages = ReportPages(); }
    // Lets go of the pages and of the rows of the last preparation, when nothing shows them.
    void release();

    // Opens the output, builds what was prepared last into it to the end and finishes it; the
    // pages stay kept as those of any build. False when the file cannot be created (nothing is
    // built then, and the pages kept so far stay) or written. A build error propagates and no
    // file is left.
    bool stream(std::unique_ptr<ReportOutput> output, Progress &progress);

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
    // The table prepared last, as its rows are copied.
    const CellSource *m_table = nullptr;
    TableKind m_kind = TableKind::Basic;
    bool m_showReadings = false;
    std::shared_ptr<const ReportRows> m_rows;
    ReportPages m_pages;
    std::unique_ptr<BackgroundOutput> m_output;
    std::unique_ptr<ReportBuilder> m_builder;
};
