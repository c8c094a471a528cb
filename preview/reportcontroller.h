#pragma once

#include "platform/regionalsettings.h"
#include "report/preparedpage.h"
#include "report/reportjob.h"
#include "report/reportoutput.h"
#include "tables/tablekind.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>

class CellSource;
class Dialogs;
class FileDialog;
class Progress;
class ReportPreview;
class QWidget;

// The tables a report command reads and which of them is active.
struct ReportTables
{
    const CellSource &basic;
    const CellSource &individual;
    TableKind active;

    const CellSource &activeTable() const { return active == TableKind::Basic ? basic : individual; }
};

// The output that writes an export to the file, replacing it as a whole.
using ReportWriter = std::function<std::unique_ptr<ReportOutput>(const QString &fileName)>;

// One export command: the save dialog it asks with, which the main window owns under its
// design name (`SaveDialog1`, `SaveDialog2`), and the output that writes the chosen file.
struct ReportExport
{
    FileDialog &dialog;
    ReportWriter writer;
};

// What the report commands read and write with, handed over by the window that makes them.
struct ReportSources
{
    // The tables as the window shows them now, asked for as each command starts.
    std::function<ReportTables()> tables;
    ReportExport pdf;
    ReportExport csv;
};

// The report commands of the main window and of the preview: owns the report job (the layout
// `frxReport1`, the data source `frxUserDataSet1`, the prepared pages) and the one preview
// window. A command copies the active table's rows before it builds, so later changes of the
// tables wait for the next build.
class ReportController : public QObject
{
    Q_OBJECT

public:
    // window: the parent of boxes and of the preview; may be null (tests).
    ReportController(Dialogs &dialogs, const RegionalSettings &regional, QWidget *window, ReportSources sources,
                     QObject *parent = nullptr);
    ~ReportController() override;

    // "Отчет" (N6Click): "Нет данных" when both tables are empty; otherwise opens the preview,
    // or brings the open one to the front (restored if minimised), and builds into it in
    // slices from the event loop. Ignored while a build runs. A build that cannot start ends
    // incomplete with an empty preview, and its error propagates; an error in a later slice
    // goes to the error sink.
    void showReport();

    // "PDF" / "CSV" (PDF1Click, CSV1Click, and the preview's export entries): prepares once
    // (readings shown only for CSV; a table that lacks a column the report reads raises before
    // the dialog), asks for the file, confirms replacing an existing one, copies the rows and
    // builds them page by page into the writer's output, showing a progress window meanwhile;
    // "Ошибка сохранения файла!" when the file cannot be written. An open preview shows the
    // build, also one whose file cannot be created. A cancelled dialog, a No or a failed build write nothing; the build's error
    // propagates once the build has ended incomplete. The dialogs, the boxes and the progress
    // window belong to owner, the window the export was started from (null: the main window),
    // which is brought to the front again when the export ends.
    void exportPdf(QWidget *owner = nullptr);
    void exportCsv(QWidget *owner = nullptr);

    ReportLayout &frxReport1() { return m_job.frxReport1(); }
    const UserDataSet &frxUserDataSet1() const { return m_job.frxUserDataSet1(); }
    const ReportPages &preparedReport() const { return m_job.pages(); }
    // The open preview window, null when none is open.
    ReportPreview *preview() const;
    bool isBuilding() const { return m_job.isBuilding() || m_exporting; }

    // For tests: the day the date memo shows, and at most this many records per slice of a
    // previewed build (a slice otherwise ends after a few milliseconds of work).
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    void setSliceRecords(int records) { m_sliceRecords = qMax(1, records); }

signals:
    // A build ended: complete, or cut short by an error on its way to the error box or by the
    // closing of its preview.
    void buildFinished(bool complete);

private:
    void prepare(const ReportTables &tables, bool showReadings);
    void exportReport(const ReportExport &target, bool showReadings, const QString &progressText, QWidget *owner);
    bool buildAndWrite(const ReportWriter &writer, const QString &fileName, Progress &progress);
    void buildSlice();
    void endBuild(bool complete);
    void ensurePreview();
    void refreshPreview();

    Dialogs &m_dialogs;
    RegionalSettings m_regional;
    QWidget *m_window;
    ReportSources m_sources;
    std::function<QDate()> m_today = &QDate::currentDate;
    int m_sliceRecords = std::numeric_limits<int>::max();

    ReportJob m_job;
    // The print job name of the prepared report's table.
    QString m_jobName;
    QTimer m_sliceTimer;
    QElapsedTimer m_sinceShown; // since the preview last showed the build's progress
    bool m_exporting = false;
    QPointer<ReportPreview> m_preview;
};
