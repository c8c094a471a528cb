#include "app/archiveexport.h"

#include "app/lirasapplication.h"
#include "archive/archiveloader.h"
#include "archive/loadprogress.h"
#include "csv/csvwriter.h"
#include "pdf/pdfwriter.h"
#include "platform/apperror.h"
#include "platform/codepages.h"
#include "platform/consoletext.h"
#include "platform/inputfile.h"
#include "platform/outputfile.h"
#include "platform/processsignals.h"
#include "platform/progress.h"
#include "platform/regionalformat.h"
#include "platform/samefile.h"
#include "report/reportjob.h"

#include <QDate>

#include <memory>
#include <new>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString &text)
{
    writeConsoleText(ConsoleStream::Error, text + u'\n');
}

// The file behind a name, for the same-file test: a standard stream stands for the file the
// shell opened for it ("< a.csv").
QString examinedFile(const QString &fileName, const char16_t *stream, const QString &streamFile)
{
    return fileName == QStringView(stream) ? streamFile : fileName;
}

bool outputIsTheArchive(const QString &outFile, const QString &archiveFile)
{
    return isSameFile(examinedFile(archiveFile, InputFile::kStandardInput, QString::fromUtf16(kStandardInputFile)),
                      examinedFile(outFile, OutputFile::kStandardOutput, QString::fromUtf16(kStandardOutputFile)));
}

// The report of a loaded archive, built and written; an error raised while building is the
// report's, not the archive's.
ExitCode writeReport(ExportFormat format, const QString &outFile, const LoadResult &loaded,
                     const AnsiCodePage &ansi, const RegionalSettings &regional)
{
    try {
        // The readings memo shows only in the CSV, as in the window's commands.
        const bool csv = format == ExportFormat::Csv;
        ReportJob report;
        // Nothing changes the table while the report is built: it is read where it is.
        report.prepare(loaded.set->rows(), *loaded.kind, csv,
                       regional::formatShortDate(QDate::currentDate(), regional));
        std::unique_ptr<ReportOutput> output;
        if (csv)
            output = std::make_unique<CsvOutput>(outFile, ansi);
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
        return ExitCode::ReportNotBuilt;
    }
    return ExitCode::Done;
}

ExitCode loadAndWrite(ExportFormat format, const QString &outFile, const QString &archiveFile)
{
    if (outputIsTheArchive(outFile, archiveFile)) {
        printError(u"Файл отчета — это сам архив: отчет заменил бы архив. Ничего не записано."_s);
        return ExitCode::WrongUsage;
    }
    const std::unique_ptr<AnsiCodePage> ansi = systemAnsiCodePage();
    const RegionalSettings regional = RegionalSettings::system();
    LoadResult loaded;
    try {
        NullLoadProgress loadProgress;
        // The report reads the rows alone: the archive's text need not be kept.
        loaded = LoadArchive(archiveFile, *ansi, regional, loadProgress, ArchiveLinesKept::No);
    } catch (const AppError &error) {
        printError(LirasApplication::errorBoxText(error.userText()));
        return ExitCode::ArchiveUnreadable;
    }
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
    return writeReport(format, outFile, loaded, *ansi, regional);
}

} // namespace

ExitCode exportArchive(ExportFormat format, const QString &outFile, const QString &archiveFile)
{
    removeOutputOnTermination();
    // Whatever escapes ends here, after the report's temporary file has gone with the unwinding.
    try {
        return loadAndWrite(format, outFile, archiveFile);
    } catch (const std::bad_alloc &) {
        printError(u"Недостаточно памяти: отчет не записан."_s);
        return ExitCode::OutOfMemory;
    } catch (const std::exception &error) {
        printError(u"Внутренняя ошибка программы, отчет не записан: "_s
                   + QString::fromLocal8Bit(error.what()));
        return ExitCode::InternalError;
    } catch (...) {
        printError(u"Внутренняя ошибка программы, отчет не записан."_s);
        return ExitCode::InternalError;
    }
}

QString exitCodesText()
{
    return u"\nКоды завершения:\n"
           u"  0  готово\n"
           u"  1  неверные параметры, или файл отчета — это сам архив\n"
           u"  2  архив не прочитан или не является архивом\n"
           u"  3  файл отчета не записан\n"
           u"  4  отчет не построен\n"
           u"  5  недостаточно памяти\n"
           u"  6  внутренняя ошибка программы\n"
           u"  128 + номер сигнала  прервано сигналом (SIGTERM, SIGINT, SIGHUP)\n"_s;
}
