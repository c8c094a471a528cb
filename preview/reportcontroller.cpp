#include "preview/reportcontroller.h"

#include "platform/progress.h"
#include "platform/regionalformat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorsink.h"
#include "platform/ui/overwritequestion.h"
#include "platform/ui/windowmanager.h"
#include "preview/progresswindow.h"
#include "preview/reportpreview.h"
#include "preview/reportprinting.h"
#include "tables/cellsource.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The copy of the rows a previewed build starts with, shown in the preview as the build's
// progress. The windows repaint meanwhile; user input waits, so the tables stay as they are.
class CopyProgress final : public Progress
{
public:
    explicit CopyProgress(ReportPreview *preview) : m_preview(preview) {}

    void setMaximum(int maximum) override
    {
        m_maximum = maximum;
        setValue(0);
    }
    void setValue(int value) override
    {
        if (m_preview)
            m_preview->setBuildProgress(value, m_maximum);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QPointer<ReportPreview> m_preview;
    int m_maximum = 0;
};

} // namespace

ReportController::ReportController(Dialogs &dialogs, const RegionalSettings &regional, QWidget *window,
                                   ReportSources sources, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_regional(regional), m_window(window), m_sources(std::move(sources))
{
    m_sliceTimer.setInterval(0);
    // The slices run from the event loop: their errors must reach the error box from here.
    connect(&m_sliceTimer, &QTimer::timeout, this, [this] { errorsink::guarded([this] { buildSlice(); }); });
}

ReportController::~ReportController()
{
    // The preview reads our pages; it must not outlive them.
    delete m_preview.data();
}

ReportPreview *ReportController::preview() const
{
    return m_preview.data();
}

void ReportController::prepare(const ReportTables &tables, bool showReadings)
{
    m_job.prepare(tables.activeTable(), tables.active, showReadings, regional::formatShortDate(m_today(), m_regional));
    m_jobName = reportJobName(tables.active);
}

void ReportController::showReport()
{
    if (isBuilding())
        return;
    const ReportTables tables = m_sources.tables();
    if (tables.basic.rowCount() == 0 && tables.individual.rowCount() == 0) {
        m_dialogs.message(m_window, u"Нет данных"_s);
        return;
    }
    ensurePreview();
    {
        // The pages of an earlier build do not belong to this preparation: a report that cannot
        // start shows none.
        auto incomplete = qScopeGuard([this] {
            m_job.clearPages();
            refreshPreview();
            endBuild(false);
        });
        // The old pages and their rows go first, so that they never share the memory with the
        // copy of the new; the preview shows the copy as the start of the build.
        m_job.release();
        refreshPreview();
        prepare(tables, false);
        CopyProgress copying(m_preview);
        m_job.copyRows(&copying);
        m_job.start();
        incomplete.dismiss();
    }
    refreshPreview();
    if (m_job.finished()) {
        endBuild(true);
        return;
    }
    // From the start the preview says a build runs, and printing waits for its end.
    if (m_preview)
        m_preview->setBuildProgress(0, m_job.recordCount());
    m_sliceTimer.start();
}

void ReportController::buildSlice()
{
    // A slice is short enough that the windows stay responsive, and the preview shows how far
    // the build is a few times a second: painting its page after every few hundred records
    // would cost more than building them.
    constexpr qint64 kSliceMs = 40;
    constexpr qint64 kShowEveryMs = 250;
    constexpr int kStepRecords = 500;
    auto incomplete = qScopeGuard([this] { endBuild(false); });
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    int built = 0;
    do {
        const int records = std::min(kStepRecords, m_sliceRecords - built);
        done = m_job.step(records);
        built += records;
    } while (!done && built < m_sliceRecords && slice.elapsed() < kSliceMs);
    incomplete.dismiss();
    if (m_preview && (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEveryMs)) {
        m_preview->setBuildProgress(m_job.recordsBuilt(), m_job.recordCount());
        m_preview->pagesChanged();
        m_sinceShown.start();
    }
    if (done)
        endBuild(true);
}

void ReportController::endBuild(bool complete)
{
    m_sliceTimer.stop();
    m_sinceShown.invalidate();
    m_job.abandon();
    if (m_preview)
        m_preview->setBuildFinished();
    emit buildFinished(complete);
}

void ReportController::ensurePreview()
{
    if (m_preview) {
        m_preview->setWindowState(m_preview->windowState() & ~Qt::WindowMinimized);
        m_preview->show();
        m_preview->raise();
        m_preview->activateWindow();
        return;
    }
    m_preview = new ReportPreview(m_dialogs, m_window);
    // Started from the preview, an export's dialogs belong to the preview, which stays in front.
    connect(m_preview, &ReportPreview::pdfRequested, this,
            [this] { errorsink::guarded([this] { exportPdf(m_preview); }); });
    connect(m_preview, &ReportPreview::csvRequested, this,
            [this] { errorsink::guarded([this] { exportCsv(m_preview); }); });
    // Closing the window (or the program) ends its build: nobody looks at it, and the next
    // "Отчет" may start. The window is half destroyed when this comes, no longer a preview:
    // it is forgotten first, so that ending the build does not call it.
    connect(m_preview, &QObject::destroyed, this, [this] {
        m_preview.clear();
        if (m_exporting)
            return;
        if (m_job.isBuilding())
            endBuild(false);
        // Nothing shows the pages any more and every command builds afresh: their memory, and
        // that of the rows they were built from, goes back.
        m_job.release();
    });
    m_preview->setReport(&m_job.pages());
    showMaximisedOnScreen(*m_preview);
}

void ReportController::refreshPreview()
{
    if (m_preview) {
        m_preview->setReport(&m_job.pages());
        m_preview->setJobName(m_jobName);
    }
}

void ReportController::exportPdf(QWidget *owner)
{
    exportReport(m_sources.pdf, false, u"Экспорт в PDF"_s, owner);
}

void ReportController::exportCsv(QWidget *owner)
{
    exportReport(m_sources.csv, true, u"Экспорт в CSV"_s, owner);
}

void ReportController::exportReport(const ReportExport &target, bool showReadings, const QString &progressText,
                                    QWidget *owner)
{
    if (!owner)
        owner = m_window;
    // With its dialogs and progress window gone, the window the export was started from is
    // the one in front, whatever the window manager chose to activate meanwhile; after a failed
    // build too, so that the error box comes over it.
    const auto raiseOwner = qScopeGuard([owner] {
        if (owner) {
            owner->raise();
            owner->activateWindow();
        }
    });
    if (m_exporting)
        return;
    const QScopedValueRollback<bool> exporting(m_exporting, true);
    // A previewed build still running is completed first: the export is about to prepare the
    // same layout and data source, and its dialog would let the slices run on changed ones.
    if (m_job.isBuilding()) {
        auto incomplete = qScopeGuard([this] { endBuild(false); });
        while (!m_job.step(std::numeric_limits<int>::max())) {
        }
        incomplete.dismiss();
        endBuild(true);
    }
    // Prepared once, before the dialog, which then comes at once: the table is only checked
    // here, and its rows are copied once the file is chosen. The dialog is modal: the tables
    // stay as they are.
    prepare(m_sources.tables(), showReadings);
    // The dialog adds its default extension to a bare name, before the existence check.
    if (!target.dialog.execute(owner))
        return;
    const QString fileName = target.dialog.fileName();
    if (!mayOverwrite(m_dialogs, owner, fileName))
        return;
    ProgressWindow progress(progressText, owner);
    // Its title bar shows the program's title, as the main window's does.
    if (m_window)
        progress.setWindowTitle(m_window->windowTitle());
    if (!buildAndWrite(target.writer, fileName, progress))
        m_dialogs.message(owner, u"Ошибка сохранения файла!"_s);
}

bool ReportController::buildAndWrite(const ReportWriter &writer, const QString &fileName, Progress &progress)
{
    // When the export ends and nothing shows its pages, their memory and that of the rows they
    // were built from goes back.
    const auto releaseUnshown = qScopeGuard([this] {
        if (!m_preview)
            m_job.release();
    });
    const bool opened = m_job.openOutput(writer(fileName));
    // An open preview shows the new build also when its file cannot be created; without one,
    // such a build is not worth making.
    if (!opened && !m_preview)
        return false;
    bool written = false;
    {
        auto incomplete = qScopeGuard([this] { endBuild(false); });
        // The pages an open preview shows are replaced by this build's: they and their rows go
        // before the rows are copied again.
        m_job.clearPages();
        refreshPreview();
        m_job.copyRows(&progress);
        // The open preview shows the build as it goes; each page goes to the file as it closes.
        m_job.start();
        refreshPreview();
        m_job.runToEnd(progress);
        written = opened && m_job.finishOutput();
        incomplete.dismiss();
    }
    endBuild(true);
    return written;
}
