/*
 * Loads one archive file into a new measurement set. LoadArchive either decodes the whole file,
 * keeping its lines with the set, or streams the bytes through a line reader. Both paths go
 * through loadLines, which takes the table kind from the first line and fills the rows while
 * updating the progress. A guard resets the progress on every way out. damagedRecordsText turns
 * the damaged line numbers into the message shown afterwards.
 */
#include "archive/archiveloader.h"

#include "archive/archivefields.h"
#include "archive/archivetext.h"
#include "archive/loadprogress.h"
#include "archive/recordfill.h"
#include "tables/tabledefinition.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int firstRecordLine = 2; // after the header and the second line
// The most damaged line numbers that the message lists by number.
constexpr int damagedLinesNamed = 5;

// The common end of every load, reached also when filling raises.
class ClearProgressAtEnd
{
public:
    explicit ClearProgressAtEnd(LoadProgress &progress) : m_progress(progress) {}
    // The destructor also runs while an exception from fillRecords unwinds, so a failed load still
    // clears the status text.
    ~ClearProgressAtEnd()
    {
        m_progress.setStatusText(QString());
        m_progress.setValue(0);
    }
    // Copying is deleted so that the progress is reset exactly once.
    ClearProgressAtEnd(const ClearProgressAtEnd &) = delete;
    ClearProgressAtEnd &operator=(const ClearProgressAtEnd &) = delete;

private:
    LoadProgress &m_progress;
};

} // namespace

namespace {

// The load after reading: the header's kind, then the records into a new set.
template<typename Lines>
LoadResult loadLines(Lines &lines, const RegionalSettings &regional, LoadProgress &progress)
{
    LoadResult result;
    // With fewer than two lines the header is never examined, and the file counts as NotAnArchive.
    const std::optional<TableKind> kind =
            lines.size() >= firstRecordLine ? archiveKind(lines.line(0)) : std::nullopt;
    if (!kind) {
        result.outcome = LoadResult::Outcome::NotAnArchive;
        return result;
    }

    const TableDefinition &definition = definitionOf(*kind);
    const int rowCount = recordRowCount(lines);
    // Counts record lines only: a file of 102 lines gives a maximum of 100.
    progress.setMaximum(int(lines.size() - firstRecordLine));
    progress.setStatusText(definition.loadStatusPrefix + QString::number(rowCount)
                           + u" измерений"_s);
    // The set is created only after the header has named a kind, so a rejected file leaves no set.
    result.set.emplace(*kind, regional);
    result.damagedLines = fillRecords(result.set->rows(), lines, definition, progress);
    result.outcome = LoadResult::Outcome::Loaded;
    result.kind = kind;
    result.rowCount = rowCount;
    return result;
}

} // namespace

LoadResult LoadArchive(const QString &fileName, const AnsiCodePage &ansi,
                       const RegionalSettings &regional, LoadProgress &progress, ArchiveLinesKept keep)
{
    // Declared first, so it is destroyed last, after the result has been built, on every return
    // path.
    const ClearProgressAtEnd clearAtEnd(progress);
    // Left at its default outcome, ReadFailed, by both early returns.
    LoadResult result;
    if (keep == ArchiveLinesKept::No) {
        const std::optional<ArchiveBytes> bytes = readArchiveBytes(fileName, ansi);
        if (!bytes)
            return result; // ReadFailed
        // The reader only views the bytes, and both live in this block until the load returns.
        ArchiveLineReader lines(bytes->view(), ansi);
        return loadLines(lines, regional, progress);
    }
    // The bytes go before the rows are filled: only the text stays with the set.
    std::optional<ArchiveLines> archive = readArchiveFile(fileName, ansi);
    if (!archive)
        return result; // ReadFailed
    result = loadLines(*archive, regional, progress);
    // A set exists only when the load succeeded; the lines are moved into it after filling.
    if (result.set)
        result.set->setLines(std::move(*archive));
    return result;
}

QString damagedRecordsText(const QList<int> &damagedLines)
{
    QStringList named;
    for (qsizetype i = 0; i < qMin<qsizetype>(damagedLines.size(), damagedLinesNamed); ++i)
        named.append(QString::number(damagedLines[i]));
    // For lines [3, 7] the text is "Повреждённых записей в архиве: 2 (строки 3, 7)."; with seven
    // lines only the first five are listed, followed by " и другие".
    QString text = u"Повреждённых записей в архиве: "_s + QString::number(damagedLines.size())
            + (damagedLines.size() == 1 ? u" (строка "_s : u" (строки "_s)
            + named.join(u", "_s);
    if (damagedLines.size() > damagedLinesNamed)
        text += u" и другие"_s;
    return text + u")."_s;
}
