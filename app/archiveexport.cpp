#include "app/archiveexport.h"

#include "app/lirasapplication.h"
#include "archive/archiveloader.h"
#include "archive/loadprogress.h"
#include "csv/csvwriter.h"
#include "pdf/pdfwriter.h"
#include "platform/apperror.h"
#include "platform/codepages.h"
#include "platform/progress.h"
#include "platform/regionalformat.h"
#include "report/reportjob.h"

#include <QDate>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

} // namespace

ExitCode exportArchive(ExportFormat format, const QString &outFile, const QString &archiveFile)
{
    const std::unique_ptr<AnsiCodePage> ansi = systemAnsiCodePage();
    const RegionalSettings regional = RegionalSettings::system();
    try {
        NullLoadProgress loadProgress;
        LoadResult loaded = LoadArchive(archiveFile, *ansi, regional, loadProgress);
        if (loaded.outcome == LoadResult::Outcome::ReadFailed) {
            printError(u"Ошибка чтения файла!"_s);
            return ExitCode::ArchiveUnreadable;
        }
        if (loaded.outcome == LoadResult::Outcome::NotAnArchive) {
            printError(u"Файл не является архивом!"_s);
            return ExitCode::ArchiveUnreadable;
        }
        if (!loaded.damagedLines.isEmpty())
            printError(damagedRecordsText(loaded.damagedLines));

        // The readings memo shows only in the CSV, as in the window's commands.
        const bool csv = format == ExportFormat::Csv;
        ReportJob report;
        // Nothing changes the table while the report is built: it is read where it is.
        report.prepare(loaded.set->rows(), *loaded.kind, csv, regional::formatShortDate(QDate::currentDate(), regional),
                       ReportJob::Rows::Borrowed);
        std::unique_ptr<ReportOutput> output;
        if (csv)
            output = std::make_unique<CsvOutput>(outFile, *ansi);
        else
            output = std::make_unique<PdfOutput>(outFile);
        NullProgress progress;
        if (!report.stream(std::move(output), progress)) {
            printError(u"Ошибка сохранения файла!"_s);
            return ExitCode::OutputNotWritten;
        }
    } catch (const AppError &error) {
        // What the window's default error box would say.
        printError(LirasApplication::errorBoxText(error.userText()));
        return ExitCode::ArchiveUnreadable;
    }
    return ExitCode::Done;
}
