/*
 * Builds the report controller on a scripted platform with one save dialog per format, and gives
 * it a table source that returns whatever tables the last command stored. Each export first queues
 * the dialog's file answer and the replace answer and stores the tables, then runs the
 * controller's command. The members are initialised in declaration order, so the platform exists
 * before the dialogs and the controller that are built from it.
 */
#include "tests/preview/reportcommands.h"

#include "csv/csvwriter.h"
#include "pdf/pdfwriter.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<FileDialog> saveDialog(Dialogs &dialogs, const QString &title, const QString &filter,
                                       const QString &extension)
{
    // The dialog gets the title, filter and default extension its caller passes; the PDF one gets
    // an empty title.
    std::unique_ptr<FileDialog> dialog = dialogs.createFileDialog(FileDialog::Kind::Save);
    dialog->setTitle(title);
    dialog->setFilter(filter);
    dialog->setDefaultExtension(extension);
    return dialog;
}

ReportSources sourcesOf(std::function<ReportTables()> tables, FileDialog &pdfDialog, FileDialog &csvDialog,
                        const AnsiCodePage &ansi)
{
    return {std::move(tables),
            {pdfDialog, [](const QString &fileName) { return std::make_unique<PdfOutput>(fileName); }},
            {csvDialog, [&ansi](const QString &fileName) { return std::make_unique<CsvOutput>(fileName, ansi); }}};
}

} // namespace

ReportCommands::ReportCommands()
    : SaveDialog1(saveDialog(platform.dialogs, QString(), u"PDF files (*.pdf)|*.pdf"_s, u"pdf"_s)),
      SaveDialog2(saveDialog(platform.dialogs, u"Сохранить в CSV"_s, u"Excel files (*.csv)|*.csv"_s, u"csv"_s)),
      controller(platform.dialogs, platform.regional, nullptr,
                 sourcesOf([this] { return *m_tables; }, *SaveDialog1, *SaveDialog2, *platform.ansi))
{
    // A fixed clock keeps the date memo the same on every run; a test can set another date after
    // construction.
    controller.setClock([] { return QDate(2026, 12, 9); });
}

void ReportCommands::exportPdf(const ReportTables &tables, const QString &answer, bool replace)
{
    script(tables, answer, replace);
    controller.exportPdf();
}

void ReportCommands::exportCsv(const ReportTables &tables, const QString &answer, bool replace)
{
    script(tables, answer, replace);
    controller.exportCsv();
}

void ReportCommands::script(const ReportTables &tables, const QString &answer, bool replace)
{
    // Answers are queued, so the save dialog and the replace question take them in the order the
    // command asks.
    platform.dialogs.fileAnswers.enqueue(answer);
    // The replace answer is queued even when no file exists, and then stays unused in the queue.
    platform.dialogs.confirmAnswers.enqueue(replace);
    // Stored before the command starts, because the table source reads m_tables only then; emplace
    // replaces the previous tables.
    m_tables.emplace(tables);
}
