/*
 * Builds the preview window's toolbar, page view and status line, and keeps the status in step
 * with the report's build. The controller drives it: setReport hands over the pages,
 * setBuildProgress shows records done and disables printing while slices run, and setBuildFinished
 * enables printing again, repaints and shows the page count. Printing goes through
 * printWithDialog; the export actions only emit pdfRequested or csvRequested.
 */
#include "preview/reportpreview.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/errorsink.h"
#include "preview/previewarea.h"
#include "report/preparedpage.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportPreview::ReportPreview(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    // Closing deletes the window; its destroyed signal is what lets the controller forget it and
    // release the pages.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"ЛИРАС"_s);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_print = toolBar->addAction(u"Печать"_s);
    m_print->setObjectName(u"printAction"_s);
    // Run under the error sink, because the action fires from the event loop and an error in
    // printing must still reach the error box.
    connect(m_print, &QAction::triggered, this, [this] { errorsink::guarded([this] { print(); }); });

    auto *exportMenu = new QMenu(this);
    QAction *exportPdf = exportMenu->addAction(u"PDF"_s);
    exportPdf->setObjectName(u"exportPdfAction"_s);
    QAction *exportCsv = exportMenu->addAction(u"CSV"_s);
    exportCsv->setObjectName(u"exportCsvAction"_s);
    connect(exportPdf, &QAction::triggered, this, &ReportPreview::pdfRequested);
    connect(exportCsv, &QAction::triggered, this, &ReportPreview::csvRequested);
    auto *exportButton = new QToolButton(toolBar);
    exportButton->setObjectName(u"exportButton"_s);
    exportButton->setText(u"Экспорт"_s);
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addWidget(exportButton);

    // The one-click PDF button emits the same signal as the menu's PDF entry.
    QAction *pdf = toolBar->addAction(u"PDF"_s);
    pdf->setObjectName(u"pdfAction"_s);
    connect(pdf, &QAction::triggered, this, &ReportPreview::pdfRequested);

    QAction *closeAction = toolBar->addAction(u"Закрыть"_s);
    closeAction->setObjectName(u"closeAction"_s);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    m_area = new PreviewArea(this);
    // The page keys work as soon as the window opens.
    m_area->setFocus();
    m_status = new QLabel(this);
    m_status->setObjectName(u"statusLabel"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    // The page view takes all the height the toolbar and the status line leave.
    layout->addWidget(m_area, 1);
    layout->addWidget(m_status);
}

void ReportPreview::setReport(const PageSource *report)
{
    m_report = report;
    m_area->setReport(report);
    showPageCount();
}

void ReportPreview::pagesChanged()
{
    m_area->pagesChanged();
}

void ReportPreview::setBuildProgress(int done, int total)
{
    // The print action stays disabled until setBuildFinished, so pages are never printed while the
    // build still adds to them.
    m_print->setEnabled(false);
    m_status->setText(u"Построение отчета: %1 из %2"_s.arg(done).arg(total));
}

void ReportPreview::setBuildFinished()
{
    m_print->setEnabled(true);
    // The slices show new pages at most a few times a second, so the last ones may only appear
    // with this repaint.
    pagesChanged();
    showPageCount();
}

void ReportPreview::showPageCount()
{
    // Without a report the status shows 0 pages.
    m_status->setText(u"Страниц: %1"_s.arg(m_report ? m_report->pageCount() : 0));
}

void ReportPreview::print()
{
    // A cancelled dialog is silent; only a failed print shows the box.
    if (m_report && printWithDialog(this, *m_report, m_jobName, m_printDialogRunner) == PrintOutcome::Failed)
        m_dialogs.message(this, u"Ошибка печати!"_s);
}
