#pragma once

#include <QString>

// How the command line ends; a script tells the failures apart by these. A process ended by
// SIGTERM, SIGINT or SIGHUP during an export ends with 128 + the signal's number instead.
enum class ExitCode {
    Done = 0,
    WrongUsage = 1, // the arguments, or a report file that is the archive itself
    ArchiveUnreadable = 2,
    OutputNotWritten = 3,
    ReportNotBuilt = 4,
    OutOfMemory = 5,
    InternalError = 6,
};

enum class ExportFormat { Pdf, Csv };

// The command line's --pdf and --csv: loads the archive (either kind) with the system's code
// page and regional settings, builds the report of its table as the window's "PDF" or "CSV"
// does it today, and writes it to outFile, replacing an existing file as a whole. "-" as
// archiveFile is standard input, as outFile standard output. Needs a QCoreApplication and
// nothing of a window or display. The program's own texts go to standard error, and whatever
// fails, no part of a report is left behind in a file:
// - outFile is the archive (same path, a hard or symbolic link): nothing read or written,
//   the reason (WrongUsage);
// - "Ошибка чтения файла!" or "Файл не является архивом!" (ArchiveUnreadable);
// - the error box's text of an error while building the report (ReportNotBuilt);
// - "Ошибка сохранения файла!" (OutputNotWritten, an old outFile stays as it was);
// - memory running out (OutOfMemory) or any other failure (InternalError), said in Russian;
// - the damaged-records text for an archive that still exports (Done).
// From the call on, SIGTERM, SIGINT and SIGHUP remove the temporary file of the report.
ExitCode exportArchive(ExportFormat format, const QString &outFile, const QString &archiveFile);

// The table of exit codes, as --help shows it.
QString exitCodesText();
