/*
 * Runs LoadArchive on files written to a temporary folder and checks the result's outcome, kind,
 * row count and damaged line numbers, the table cells, the kept archive lines and what the load
 * reported to a RecordingProgress. damagedRecordsText and fillRecords are also called directly,
 * the latter against a FakeTable that records its batch calls. Each test starts with a fresh
 * progress from init, and load always passes the FakeSystem's ansi codec and regional settings.
 */
#include "archive/archiveloader.h"
#include "archive/recordfill.h"
#include "archivefixtures.h"
#include "recordingprogress.h"
#include "tests/support/faketable.h"
#include "platform/apperror.h"
#include "platform/fakesystem.h"
#include "tables/tabledefinition.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace fixtures;

// TableKind is registered so that it can serve as a data column.
Q_DECLARE_METATYPE(TableKind)

class TestArchiveLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadsEachKind_data();
    void loadsEachKind();
    void twoLineArchive();
    void otherKindStaysUntouched();
    void rejectedFiles_data();
    void rejectedFiles();
    void rejectedFileWithNothingShown();
    void damagedRecords();
    void quotedFields();
    void linesNotKeptLoadTheSameRows_data();
    void linesNotKeptLoadTheSameRows();
    void damagedRecordsText_data();
    void damagedRecordsText();
    void fillWritesOneBatch();
    void failureHalfWayThroughFillingPassesOn();

private:
    QString write(const QString &name, const QByteArray &bytes);
    LoadResult load(const QString &fileName, ArchiveLinesKept keep = ArchiveLinesKept::Yes);

    // One temporary folder serves every test; a file name used again is simply overwritten by
    // write.
    QTemporaryDir m_dir;
    FakeSystem m_fakes;
    std::unique_ptr<RecordingProgress> m_progress;
};

void TestArchiveLoader::init()
{
    // A fresh progress before each test makes the recorded lists start empty and the maximum start
    // at -1.
    m_progress = std::make_unique<RecordingProgress>();
}

LoadResult TestArchiveLoader::load(const QString &fileName, ArchiveLinesKept keep)
{
    // By default the decoded lines are kept, so set->lines() is filled unless a test passes
    // ArchiveLinesKept::No.
    return LoadArchive(fileName, *m_fakes.ansi, m_fakes.regional, *m_progress, keep);
}

QString TestArchiveLoader::write(const QString &name, const QByteArray &bytes)
{
    const QString fileName = m_dir.filePath(name);
    if (!writeFile(fileName, bytes))
        qFatal("cannot write the fixture");
    return fileName;
}

void TestArchiveLoader::loadsEachKind_data()
{
    QTest::addColumn<TableKind>("kind");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("firstReading");
    QTest::addColumn<QString>("status");

    // Columns are the record number, then the fixed fields, then a note column, then the readings.
    // With 21 fixed fields, columns 1 to 21 are fixed, 22 is the note and readings start at 23;
    // with 18 fixed fields the note is 19 and readings start at 20.
    QTest::newRow("basic") << TableKind::Basic << 21 << 23
                           << u"Чтение основного архива! В архиве 3 измерений"_s;
    QTest::newRow("individual") << TableKind::Individual << 18 << 20
                                << u"Чтение индивидуального архива! В архиве 3 измерений"_s;
}

void TestArchiveLoader::loadsEachKind()
{
    QFETCH(TableKind, kind);
    QFETCH(int, fixed);
    QFETCH(int, firstReading);
    QFETCH(QString, status);
    const bool basic = kind == TableKind::Basic;
    const auto fixedOf = basic ? basicFixed : individualFixed;
    // Three records with none, some and all fifteen readings.
    const QList<int> readingCounts{0, 7, 15};
    QList<QStringList> records;
    for (int n = 1; n <= 3; ++n)
        records.append(fixedOf(n) + readings(n, readingCounts[n - 1]));
    const QString text = archiveText(basic ? basicHeader() : individualHeader(), records);
    const QString fileName = write(u"archive.csv"_s, utf8WithMark(text));

    const LoadResult result = load(fileName);

    QCOMPARE(result.outcome, LoadResult::Outcome::Loaded);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.rowCount, 3);
    QVERIFY(result.damagedLines.isEmpty());
    QVERIFY(result.set);
    QCOMPARE(result.set->kind(), kind);
    const MeasurementModel &table = result.set->rows();
    QCOMPARE(table.definition().name, definitionOf(kind).name);
    QCOMPARE(table.rowCount(), 3);
    // The count seen through the model's interface is 3 only once the batch is closed and the rows
    // have been announced.
    QCOMPARE(table.rowCount(QModelIndex()), 3); // announced: the batch is closed
    for (int row = 0; row < 3; ++row) {
        const QStringList &record = records[row];
        // Column 0 holds the 1-based record number, not a field from the file.
        QCOMPARE(table.cellText(0, row), QString::number(row + 1));
        for (int k = 1; k <= fixed; ++k)
            QCOMPARE(table.cellText(k, row), record[k - 1]);
        QCOMPARE(table.cellText(fixed + 1, row), QString()); // the note column
        const int count = readingCounts[row];
        // Reading columns past a record's own reading count stay empty.
        for (int j = 0; j < 15; ++j) {
            const QString expected = j < count ? record[fixed + j] : QString();
            QCOMPARE(table.cellText(firstReading + j, row), expected);
        }
    }
    // The blank reading and the comma decimal are stored as they were written: no trimming and no
    // number parsing.
    QCOMPARE(table.cellText(firstReading + 2, 2), u"     "_s);
    QCOMPARE(table.cellText(firstReading + 4, 2), u"-3,5"_s);

    const ArchiveLines &lines = result.set->lines();
    // Splitting leaves an empty string after the final CRLF; taking five lines (header, column
    // line, three records) drops it, so the final break adds no line.
    QCOMPARE(lines.lines(), text.split(u"\r\n"_s).mid(0, 5));
    QCOMPARE(lines.encoding(), ArchiveEncoding::Utf8);
    // The status text is set when loading starts and cleared with an empty string when it ends.
    QCOMPARE(m_progress->statusTexts, (QStringList{status, QString()}));
    QCOMPARE(m_progress->maximum, 3);
    // The maximum is the record count. One value is reported per record, 2, 3 and 4 here, and the
    // final 0 sets the bar back.
    QCOMPARE(m_progress->values, (QList<int>{2, 3, 4, 0}));
}

void TestArchiveLoader::twoLineArchive()
{
    // Only the header and the column line, with no records.
    const QString empty = write(u"empty.csv"_s, utf8WithMark(archiveText(basicHeader(), {})));

    const LoadResult result = load(empty);

    QCOMPARE(result.outcome, LoadResult::Outcome::Loaded);
    QCOMPARE(result.kind, TableKind::Basic);
    QCOMPARE(result.rowCount, 0);
    QCOMPARE(result.set->rows().rowCount(), 0);
    QCOMPARE(result.set->lines().size(), 2);
    QCOMPARE(m_progress->statusTexts,
             (QStringList{u"Чтение основного архива! В архиве 0 измерений"_s, QString()}));
    // With no records the only value reported is the final reset to 0.
    QCOMPARE(m_progress->values, QList<int>{0});
}

void TestArchiveLoader::otherKindStaysUntouched()
{
    // The kind follows the header alone, and a load reads nothing but its own file: two
    // loads give two independent sets.
    const QString individual = write(
            u"individual.csv"_s,
            utf8WithMark(archiveText(individualHeader(), {individualFixed(1), individualFixed(2)})));
    const QString basic =
            write(u"basic.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(7)})));
    const LoadResult first = load(individual);
    // The first set's cells are captured before the second load, so comparing them afterwards
    // shows that the second load left them unchanged.
    const QList<QStringList> individualCells = cellTexts(first.set->rows());

    const LoadResult second = load(basic);

    QCOMPARE(first.kind, TableKind::Individual);
    QCOMPARE(second.kind, TableKind::Basic);
    QCOMPARE(cellTexts(first.set->rows()), individualCells);
    QCOMPARE(second.set->rows().cellText(3, 0), u"b7.3"_s);
    // 38 is 1 + 21 + 1 + 15 columns for the basic kind; 35 is 1 + 18 + 1 + 15 for the individual
    // kind.
    QCOMPARE(second.set->rows().columnCount(), 38);
    QCOMPARE(first.set->rows().columnCount(), 35);
}

void TestArchiveLoader::rejectedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes"); // written unless the row says "missing"
    QTest::addColumn<QString>("target");   // "file", "missing" or "folder"

    // A valid basic record follows each bad header, so only the header can cause the rejection.
    const QString record = basicFixed(1).join(u';');
    QTest::newRow("missing") << QByteArray() << u"missing"_s;
    QTest::newRow("folder") << QByteArray() << u"folder"_s;
    QTest::newRow("empty file") << QByteArray() << u"file"_s;
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << u"file"_s;
    QTest::newRow("empty header")
            << utf8WithMark(u"\r\nline\r\n"_s + record) << u"file"_s;
    QTest::newRow("short header")
            << utf8WithMark(u"Основной архив\r\nline\r\n"_s + record) << u"file"_s;
    QTest::newRow("kind only") << utf8WithMark(u"Индивид.\r\nline\r\n"_s) << u"file"_s;
    // The right header alone is rejected, while a header and a second line load (see
    // twoLineArchive).
    QTest::newRow("single header line")
            << utf8WithMark(basicHeader() + u"\r\n"_s) << u"file"_s;
    // The header is matched with letter case taken into account, and the version must match
    // exactly.
    QTest::newRow("letter case") << utf8WithMark(u"основной архив v003\r\nx\r\n"_s + record)
                                 << u"file"_s;
    QTest::newRow("other version")
            << utf8WithMark(u"Основной архив v002\r\nx\r\n"_s + record) << u"file"_s;
    // Without a mark the bytes are read through the ansi codec, so a UTF-8 header no longer
    // matches.
    QTest::newRow("utf-8 without mark read as ansi")
            << (basicHeader() + u"\r\nx\r\n"_s + record).toUtf8() << u"file"_s;
    // Only the first mark is dropped: the second one starts the kind word.
    QTest::newRow("two utf-8 marks")
            << QByteArray("\xEF\xBB\xBF") + utf8WithMark(basicHeader() + u"\r\nx\r\n"_s + record)
            << u"file"_s;
    QTest::newRow("utf-16 mark, then U+FEFF")
            << QByteArray("\xFF\xFE") + utf16(u"\uFEFF"_s + basicHeader() + u"\r\nx\r\n"_s + record, true)
            << u"file"_s;
}

void TestArchiveLoader::rejectedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, target);

    // This path is never created, so the "missing" row loads a file that does not exist; the
    // "folder" row loads the temporary folder itself.
    QString fileName = m_dir.filePath(u"missing.csv"_s);
    if (target == u"file"_s)
        fileName = write(u"rejected.csv"_s, bytes);
    else if (target == u"folder"_s)
        fileName = m_dir.path();
    const LoadResult result = load(fileName);

    // A path that cannot be read gives ReadFailed; a readable file with no valid header gives
    // NotAnArchive.
    QCOMPARE(result.outcome, target == u"file"_s ? LoadResult::Outcome::NotAnArchive
                                                 : LoadResult::Outcome::ReadFailed);
    QVERIFY(!result.set);
    QVERIFY(!result.kind);
    // A rejected load still clears the status text and sets the bar to 0, but never sets a
    // maximum.
    QCOMPARE(m_progress->statusTexts, QStringList{QString()});
    QCOMPARE(m_progress->values, QList<int>{0});
    QCOMPARE(m_progress->maximum, -1);
}

void TestArchiveLoader::rejectedFileWithNothingShown()
{
    // The version is right but the kind word is unknown; a rejected file reports no damaged lines.
    const QString fileName = write(u"rejected.csv"_s, utf8WithMark(u"Прочее x v003\r\nx\r\n"_s));

    const LoadResult result = load(fileName);

    QCOMPARE(result.outcome, LoadResult::Outcome::NotAnArchive);
    QVERIFY(!result.set);
    QVERIFY(result.damagedLines.isEmpty());
}

void TestArchiveLoader::damagedRecords()
{
    // The short record has 10 of its 21 fixed fields; the long one has 21 + 17 = 38 fields, two
    // readings more than the 15 columns hold.
    const QStringList shortRecord = basicFixed(2).mid(0, 10);
    const QStringList tooMany = basicFixed(4) + readings(4, 17);
    const QString text = archiveText(basicHeader(),
                                     {basicFixed(1), shortRecord, {}, tooMany, basicFixed(5)});
    const QString fileName = write(u"damaged.csv"_s, utf8WithMark(text));

    const LoadResult result = load(fileName);

    QCOMPARE(result.outcome, LoadResult::Outcome::Loaded);
    QCOMPARE(result.damagedLines, (QList<int>{4, 5, 6}));
    QCOMPARE(result.rowCount, 4);
    const MeasurementModel &table = result.set->rows();
    QCOMPARE(table.rowCount(), 4);
    QStringList numbers;
    for (int row = 0; row < table.rowCount(); ++row)
        numbers.append(table.cellText(0, row));
    // A record's number counts its place among the record lines, the empty one included, so the
    // rows are numbered 1, 2, 4, 5.
    QCOMPARE(numbers, (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s}));
    for (int k = 1; k <= 21; ++k)
        QCOMPARE(table.cellText(k, 1), k <= 10 ? shortRecord[k - 1] : QString());
    for (int j = 0; j < 15; ++j)
        QCOMPARE(table.cellText(23 + j, 2), tooMany[21 + j]);
    QCOMPARE(table.cellText(3, 3), u"b5.3"_s);
    const ArchiveLines &lines = result.set->lines();
    // The kept lines still hold all seven lines, including the empty one and the long record as
    // written.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.lines()[4], QString());
    QCOMPARE(lines.lines()[5], tooMany.join(u';'));
    QCOMPARE(m_progress->statusTexts.first(), u"Чтение основного архива! В архиве 4 измерений"_s);
    // The table's batch is closed after the fill.
    QCOMPARE(table.updateDepth(), 0);
}

void TestArchiveLoader::quotedFields()
{
    // Several fields of one record with doubled quotes, beside quoted and plain ones: each
    // value lands in its own cell, the archive lines keep the record as written.
    QStringList record = basicFixed(1) + readings(1, 4);
    record[2] = uR"("Общая ""А""")"_s;
    record[4] = uR"("x;y")"_s;
    // A field of four quotes decodes to a single quote. record[22] is the second reading, so it
    // lands in column 24.
    record[7] = uR"("""")"_s;
    record[22] = uR"("""5"" и ""6""")"_s;
    const QString text = archiveText(basicHeader(), {record, basicFixed(2)});
    const QString fileName = write(u"quoted.csv"_s, utf8WithMark(text));

    const LoadResult result = load(fileName);

    QCOMPARE(result.outcome, LoadResult::Outcome::Loaded);
    QVERIFY(result.damagedLines.isEmpty());
    const MeasurementModel &table = result.set->rows();
    QCOMPARE(table.cellText(3, 0), uR"(Общая "А")"_s);
    QCOMPARE(table.cellText(5, 0), u"x;y"_s);
    QCOMPARE(table.cellText(8, 0), u"\""_s);
    // Unquoted neighbours of the quoted fields are copied unchanged.
    QCOMPARE(table.cellText(4, 0), record[3]);
    QCOMPARE(table.cellText(23, 0), record[21]);
    QCOMPARE(table.cellText(24, 0), uR"("5" и "6")"_s);
    QCOMPARE(table.cellText(3, 1), basicFixed(2)[2]);
    // The kept line is the record as written, with its quotes still in place.
    QCOMPARE(result.set->lines().lines()[2], record.join(u';'));
}

void TestArchiveLoader::linesNotKeptLoadTheSameRows_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Blank, short and overlong records, quoted fields and a date, in every encoding.
    QStringList quoted = individualFixed(3) + readings(3, 2);
    quoted[2] = uR"("Общая ""А""")"_s;
    const QString basic = archiveText(basicHeader(), {basicFixed(1), {}, basicFixed(2).mid(0, 10),
                                                      basicFixed(4) + readings(4, 17), basicFixed(5)});
    const QString individual = archiveText(individualHeader(), {individualFixed(1) + readings(1, 15), quoted});
    QTest::newRow("utf-8") << utf8WithMark(basic);
    QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE") + utf16(individual, true);
    // The trailing "x" leaves an odd byte count after the big-endian UTF-16 text.
    QTest::newRow("utf-16 be, odd byte") << QByteArray("\xFE\xFF") + utf16(basic, false) + QByteArray("x");
    QTest::newRow("ansi") << m_fakes.ansi->encode(individual);
    // Decoding stops at the nul, so the second copy after it is never read.
    QTest::newRow("records after a nul") << utf8WithMark(basic) + QByteArray("\0", 1) + utf8WithMark(basic);
    // A header with no line break at all.
    QTest::newRow("header alone") << utf8WithMark(basicHeader());
    QTest::newRow("not an archive") << QByteArray("a;b\r\nc;d\r\n");
    QTest::newRow("empty") << QByteArray();
}

void TestArchiveLoader::linesNotKeptLoadTheSameRows()
{
    QFETCH(QByteArray, bytes);
    const QString fileName = write(u"archive.csv"_s, bytes);

    const LoadResult kept = load(fileName);
    // The first load's progress is copied out before a fresh one replaces it, so the reports of
    // both loads can be compared.
    const RecordingProgress keptProgress = *m_progress;
    m_progress = std::make_unique<RecordingProgress>();
    const LoadResult decodedOnce = load(fileName, ArchiveLinesKept::No);

    QCOMPARE(decodedOnce.outcome, kept.outcome);
    QCOMPARE(decodedOnce.kind, kept.kind);
    QCOMPARE(decodedOnce.rowCount, kept.rowCount);
    QCOMPARE(decodedOnce.damagedLines, kept.damagedLines);
    QCOMPARE(m_progress->statusTexts, keptProgress.statusTexts);
    QCOMPARE(m_progress->maximum, keptProgress.maximum);
    QCOMPARE(m_progress->values, keptProgress.values);
    // Either both loads produce a set or neither does; the cell and line checks below apply only
    // when they do.
    QCOMPARE(bool(decodedOnce.set), bool(kept.set));
    if (!kept.set)
        return;
    QCOMPARE(cellTexts(decodedOnce.set->rows()), cellTexts(kept.set->rows()));
    // With ArchiveLinesKept::No the set keeps no lines, but its rows are the same.
    QVERIFY(decodedOnce.set->lines().isEmpty());
    QVERIFY(!kept.set->lines().isEmpty());
}

void TestArchiveLoader::damagedRecordsText_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("one") << QList<int>{5} << u"Повреждённых записей в архиве: 1 (строка 5)."_s;
    QTest::newRow("five") << QList<int>{3, 4, 9, 12, 40}
                          << u"Повреждённых записей в архиве: 5 (строки 3, 4, 9, 12, 40)."_s;
    // Past five lines only the first five are listed, followed by a closing phrase. One line uses
    // a different wording from several.
    QTest::newRow("more than five")
            << QList<int>{3, 4, 5, 6, 7, 8, 9}
            << u"Повреждённых записей в архиве: 7 (строки 3, 4, 5, 6, 7 и другие)."_s;
}

void TestArchiveLoader::damagedRecordsText()
{
    QFETCH(QList<int>, lines);
    QFETCH(QString, text);
    // The leading :: calls the free function, not the test slot of the same name.
    QCOMPARE(::damagedRecordsText(lines), text);
}

void TestArchiveLoader::fillWritesOneBatch()
{
    // Rows are added at once and every cell is written inside the one batch, so a view of
    // the table is told of the rows once.
    const ArchiveLines lines(splitLines(archiveText(basicHeader(), {basicFixed(1), {}, basicFixed(3)})),
                             ArchiveEncoding::Utf8);
    // 38 columns, as the basic definition needs.
    FakeTable table(38);
    NullProgress progress;

    const QList<int> damaged = fillRecords(table, lines, definitionOf(TableKind::Basic), progress);

    QCOMPARE(damaged, QList<int>{4});
    // One begin and end pair around a single append of 2 rows; the empty line gives no row.
    QCOMPARE(table.calls, (QStringList{u"begin"_s, u"append 2"_s, u"end"_s}));
    QVERIFY(!table.cellWrittenOutsideBatch);
    // The second row is numbered 3 because the empty line still counts as a record line.
    QCOMPARE(table.cellText(0, 1), u"3"_s);
}

void TestArchiveLoader::failureHalfWayThroughFillingPassesOn()
{
    // The table raises on the second record: the batch is closed and the error passes on.
    const ArchiveLines lines(splitLines(archiveText(basicHeader(),
                                                    {basicFixed(1), basicFixed(2), basicFixed(3)})),
                             ArchiveEncoding::Utf8);
    FakeTable table(38);
    table.failAt = std::pair{5, 1};
    NullProgress progress;
    QVERIFY_THROWS_EXCEPTION(AppError,
                             fillRecords(table, lines, definitionOf(TableKind::Basic), progress));
    // The batch is closed on the way out of the throw.
    QCOMPARE(table.updateDepth, 0);

    // A whole load that fails while filling returns nothing and leaves the progress at rest.
    const QString fileName =
            write(u"three.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(1), basicFixed(2), basicFixed(3)})));
    // The progress throws on its second value, in the middle of the fill.
    m_progress->failAtValue = 3;
    // The progress's own exception type comes out of load unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, load(fileName));
    QCOMPARE(m_progress->statusTexts.last(), QString());
    // Values 2 and 3 are reported before the throw, and the 0 reset still happens afterwards, as
    // does the cleared status text.
    QCOMPARE(m_progress->values, (QList<int>{2, 3, 0}));
}

QTEST_GUILESS_MAIN(TestArchiveLoader)
#include "tst_archiveloader.moc"
