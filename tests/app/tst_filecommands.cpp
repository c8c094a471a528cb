// The archive commands of the "Файл" menu through the real main window, with the scripted
// platform answering every dialog and box: open, save as, close, the instrument's disk, and
// what a load that fails at any point leaves behind.
#include "app/Unit2.h"
#include "archive/drivediscovery.h"
#include "platform/apperror.h"
#include "platform/ui/fakeplatform.h"
#include "tables/measurementgrid.h"
#include "tests/app/instrumentlook.h"
#include "tests/archive/archivefixtures.h"
#include "tests/support/errorcapture.h"
#include "tests/support/writefaults.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using namespace fixtures;

using Kind = FakeDialogs::Shown::Kind;

// Drives the archive commands of the main window's file menu end to end, with a scripted platform
// standing in for every dialog and message box. Before each test, init builds a fresh temporary
// folder, fake platform and form, and makes two subfolders that the fake drive list offers as
// drive roots. A test queues the dialog answers first, in the order the command will ask for them,
// then triggers the menu action and checks the rows, tabs, commands, status bar and bytes on disk
// that result. The load helper and the Shown snapshot let tests put an archive on screen, record
// what the window shows, and compare that record after a failed load or save.
Q_DECLARE_METATYPE(TableKind)

namespace {

// The three commands that write a file the user picks.
enum class SaveCommand { SaveAs, Pdf, Csv };

// What stands at the name picked in the save dialog.
enum class SaveTarget {
    Device,         // a character device: a link named null.csv to /dev/null, Windows' NUL
    FifoNobodyReads, // (no FIFOs on Windows)
    LongNameOverOld, // an old file named 124 × "ж" + the extension, 252 bytes and more
};

} // namespace

// Declared at global scope, as Q_DECLARE_METATYPE requires, so that QTest::addColumn and QFETCH
// can carry these enums in data rows.
Q_DECLARE_METATYPE(SaveCommand)
Q_DECLARE_METATYPE(SaveTarget)

namespace {

// The header of the basic fixture in Windows-1251, spelled out.
const QByteArray basicHeader1251("\xCE\xF1\xED\xEE\xE2\xED\xEE\xE9 x v003");

// True only when all five archive commands are enabled; anyDataCommandEnabled below is true when
// at least one is. Tests use the first after a successful load and the negated second after a
// failure or a close, so a half-enabled menu fails either way.
bool dataCommandsEnabled(const TForm1 &form)
{
    return form.N3->isEnabled() && form.N5->menuAction()->isEnabled()
        && form.N6->menuAction()->isEnabled() && form.SaveAs1->isEnabled()
        && form.FileClose->isEnabled();
}

bool anyDataCommandEnabled(const TForm1 &form)
{
    return form.N3->isEnabled() || form.N5->menuAction()->isEnabled()
        || form.N6->menuAction()->isEnabled() || form.SaveAs1->isEnabled()
        || form.FileClose->isEnabled();
}

// What the window shows of both tables and its commands, to compare before and after.
struct Shown
{
    // Cell texts of each visible table; they differ from the archive lines below once rows are
    // deleted, so both are kept.
    QList<QStringList> basicCells;
    QList<QStringList> individualCells;
    // The lines each measurement set holds, which save as writes back out; they can stay unchanged
    // while the table changes.
    ArchiveLines basicLines;
    ArchiveLines individualLines;
    // Tab visibility by index: 0 is the basic page, 1 the individual page.
    bool basicTab = false;
    bool individualTab = false;
    // Index of the active page, -1 when no tab is visible.
    int page = -1;
    // Stays false unless every command that needs data is enabled, as dataCommandsEnabled decides.
    bool commands = false;

    // Takes every value straight from the form at construction, so a snapshot made before a
    // command can be compared with one made after it.
    explicit Shown(const TForm1 &form)
        : basicCells(cellTexts(form.basicTable())),
          individualCells(cellTexts(form.individualTable())),
          basicLines(form.measurementSet(TableKind::Basic).lines()),
          individualLines(form.measurementSet(TableKind::Individual).lines()),
          basicTab(form.PageControl1->isTabVisible(0)),
          individualTab(form.PageControl1->isTabVisible(1)),
          page(form.activePageIndex()),
          commands(dataCommandsEnabled(form))
    {
    }

    // Defaulted equality compares every member, so a change to cells, lines, tabs, page or
    // commands makes two snapshots differ, and a member added later is compared without further
    // code.
    bool operator==(const Shown &) const = default;
};

} // namespace

// Each private slot is a QtTest case; QtTest calls init before each one, and a slot with a _data
// partner runs once per data row, each time with a fresh form.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Replaces the folder, platform and form of the previous test, so no queued answers, recorded
    // dialogs or loaded rows carry over.
    void init();
    void openLoadsTheChosenFile();
    void openTypedNameGetsExtension();
    void openRejectsMissingFileAndFolder_data();
    void openRejectsMissingFileAndFolder();
    void openCancelled();
    void saveAsKeepsEncoding_data();
    void saveAsKeepsEncoding();
    void saveAsWritesTheActivePage();
    void saveAsAfterDeletingRows();
    void saveAsOverwriteQuestion_data();
    void saveAsOverwriteQuestion();
    void saveAsFailureKeepsOldFile_data();
    void saveAsFailureKeepsOldFile();
    void saveAsUnderFileSizeLimit_data();
    void saveAsUnderFileSizeLimit();
    void saveCommandsAtTheEdges_data();
    void saveCommandsAtTheEdges();
    void saveAsWithNoPage();
    void closeFile();
    void loadShowsTabFillModeAndCommands_data();
    void loadShowsTabFillModeAndCommands();
    void otherKindStaysUntouched();
    void damagedRecordsAreReported();
    void rejectedFileLeavesTheShownArchive_data();
    void rejectedFileLeavesTheShownArchive();
    void failureHalfWayThroughLoadingLeavesTheShownArchive();
    void selectionAfterLoads();
    void instrumentLoadsBothArchives();
    void instrumentHasNoArchives();
    void instrumentOnlyIndividual();
    void instrumentRejectedFileCountsAsFound();
    void instrumentTableFollowsHeaderNotName();
    void instrumentSecondRunReloads();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void load(const QString &name, const QByteArray &bytes);
    QString root(int drive) const;
    void place(int drive, const QString &relativePath, const QByteArray &bytes);
    const MeasurementModel &rows(TableKind kind) const
    {
        return m_form->measurementSet(kind).rows();
    }

    // Members are destroyed in reverse order, so the form goes before the fake platform it was
    // built on, and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlatform> m_fakes;
    std::unique_ptr<TForm1> m_form;
};

// The platform must exist before the form, which takes it in its constructor; D then E go into the
// drive list, so drive index 0 is listed first.
void TestFileCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fakes = std::make_unique<FakePlatform>();
    m_form = std::make_unique<TForm1>(m_fakes->platform());
    QDir(m_dir->path()).mkdir(u"D"_s);
    QDir(m_dir->path()).mkdir(u"E"_s);
    m_fakes->drives.rootList = {root(0), root(1)};
}

// Index 0 gives D, any other value gives E; the trailing separator lets callers append a relative
// path directly.
QString TestFileCommands::root(int drive) const
{
    return m_dir->filePath(drive == 0 ? u"D"_s : u"E"_s) + QDir::separator();
}

// qFatal ends the whole run, because a test without its fixture would check nothing meaningful.
void TestFileCommands::place(int drive, const QString &relativePath, const QByteArray &bytes)
{
    if (!writeFile(root(drive) + relativePath, bytes))
        qFatal("cannot write the fixture");
}

// Returns the full path, so the caller can queue it as a file dialog answer.
QString TestFileCommands::write(const QString &name, const QByteArray &bytes)
{
    const QString fileName = m_dir->filePath(name);
    if (!writeFile(fileName, bytes))
        qFatal("cannot write the fixture");
    return fileName;
}

// The answer is queued before the trigger because the fake file dialog takes its reply from that
// queue; clearing the record afterwards means later checks only see dialogs raised by the command
// under test.
void TestFileCommands::load(const QString &name, const QByteArray &bytes)
{
    m_fakes->dialogs.fileAnswers.enqueue(write(name, bytes));
    m_form->FileOpen1->trigger();
    m_fakes->dialogs.shown.clear();
}

// The open command asks exactly once, with its own title, and accepts any file name; record 2's
// third field lands in row 3, column 0 of the basic table.
void TestFileCommands::openLoadsTheChosenFile()
{
    const QString fileName =
            write(u"any name.txt"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(2)})));
    m_fakes->dialogs.fileAnswers.enqueue(fileName);

    m_form->FileOpen1->trigger();

    QCOMPARE(m_fakes->dialogs.shown.size(), 1);
    QCOMPARE(m_fakes->dialogs.shown[0].kind, Kind::FileDialog);
    QCOMPARE(m_fakes->dialogs.shown[0].text, u"Открыть файл..."_s);
    QCOMPARE(rows(TableKind::Basic).cellText(3, 0), u"b2.3"_s);
    QVERIFY(m_form->PageControl1->isTabVisible(0));
    QCOMPARE(m_form->activePageIndex(), 0);
    QVERIFY(dataCommandsEnabled(*m_form));
}

// The dialog answer lacks an extension, and only archive.csv exists; the row count and the absence
// of messages show the command added the extension and opened that file.
void TestFileCommands::openTypedNameGetsExtension()
{
    write(u"archive.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(3)})));
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"archive"_s));

    m_form->FileOpen1->trigger();

    QCOMPARE(rows(TableKind::Basic).rowCount(), 1);
    QVERIFY(m_fakes->dialogs.messages().isEmpty());
}

// A name that does not exist and a name that is a folder; both must be turned away the same way.
void TestFileCommands::openRejectsMissingFileAndFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("missing") << u"missing.csv"_s;
    QTest::newRow("folder") << u"folder.csv"_s;
}

void TestFileCommands::openRejectsMissingFileAndFolder()
{
    QFETCH(QString, answer);
    // The folder is made in every row, so in the missing row a folder still exists, just under
    // another name.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder.csv"_s));
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(answer));

    m_form->FileOpen1->trigger();

    // One message for both cases, and nothing is loaded: no rows, no page, no command enabled.
    QCOMPARE(m_fakes->dialogs.messages(), QStringList{u"Файл не существует"_s});
    QCOMPARE(rows(TableKind::Basic).rowCount(), 0);
    QCOMPARE(rows(TableKind::Individual).rowCount(), 0);
    QCOMPARE(m_form->activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(*m_form));
}

// An empty answer stands for a cancelled dialog: only the file dialog is recorded, with no message
// box after it.
void TestFileCommands::openCancelled()
{
    m_fakes->dialogs.fileAnswers.enqueue(QString());

    m_form->FileOpen1->trigger();

    QCOMPARE(m_fakes->dialogs.shown.size(), 1);
    QCOMPARE(rows(TableKind::Basic).rowCount(), 0);
    QCOMPARE(m_form->activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(*m_form));
}

void TestFileCommands::saveAsKeepsEncoding_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("saved");

    // LF line ends, a lone CR, no final break and a NUL: a save makes every end CR LF,
    // ends the last line and drops what follows the NUL.
    QTest::newRow("ansi") << basicHeader1251 + "\n\xC6\r1;2\0tail"_qba
                          << basicHeader1251 + "\r\n\xC6\r\n1;2\r\n"_qba;
    // UTF-8 with its mark: the two LF ends become CR LF and the unbroken last line gains one.
    QTest::newRow("utf-8") << "\xEF\xBB\xBF"_qba + u"Основной x v003\nЖ\n1;2"_s.toUtf8()
                           << "\xEF\xBB\xBF"_qba + u"Основной x v003\r\nЖ\r\n1;2\r\n"_s.toUtf8();
    // The pair LF then CR is two line ends, so the save gives two CR LF pairs, the second one as
    // an empty line.
    QTest::newRow("utf-16 le") << "\xFF\xFE"_qba + utf16(u"Основной x v003\n\rЖ"_s, true)
                               << "\xFF\xFE"_qba + utf16(u"Основной x v003\r\n\r\nЖ\r\n"_s, true);
    // Already CR LF between the lines; only the missing final break is added, and the order of the
    // bytes stays big-endian.
    QTest::newRow("utf-16 be") << "\xFE\xFF"_qba + utf16(u"Основной x v003\r\nЖ"_s, false)
                               << "\xFE\xFF"_qba + utf16(u"Основной x v003\r\nЖ\r\n"_s, false);
    // Byte for byte: a mark that starts a line is text, and so is a byte the code page
    // leaves undefined.
    const QByteArray marksAtLineStarts = "\xEF\xBB\xBF"_qba + u"Основной x v003\r\n"_s.toUtf8()
            + "\xEF\xBB\xBF"_qba + u"Ж\r\n"_s.toUtf8() + "\xEF\xBB\xBF\xEF\xBB\xBF" "1;2\r\n"_qba;
    QTest::newRow("utf-8, marks at line starts") << marksAtLineStarts << marksAtLineStarts;
    const QByteArray feffAtLineStarts =
            "\xFF\xFE"_qba + utf16(u"Основной x v003\r\n\uFEFFЖ\r\n\uFEFF1;2\r\n"_s, true);
    QTest::newRow("utf-16 le, U+FEFF at line starts") << feffAtLineStarts << feffAtLineStarts;
    const QByteArray undefinedBytes = basicHeader1251 + "\r\n\x98\r\n1;\x98;2\r\n"_qba;
    // A row whose loaded and saved bytes are equal checks that the save leaves that byte alone.
    QTest::newRow("ansi, byte undefined in 1251") << undefinedBytes << undefinedBytes;
    // An odd last byte is half a character: saved as U+FFFD.
    QTest::newRow("utf-16 le, odd byte count")
            << "\xFF\xFE"_qba + utf16(u"Основной x v003\r\nЖ"_s, true) + "A"_qba
            << "\xFF\xFE"_qba + utf16(u"Основной x v003\r\nЖ\uFFFD\r\n"_s, true);
    // This text already ends with a break, so the U+FFFD from the odd byte becomes a line of its
    // own, while in the little-endian row above it joins the last line.
    QTest::newRow("utf-16 be, odd byte count")
            << "\xFE\xFF"_qba + utf16(u"Основной x v003\r\nЖ\r\n"_s, false) + "A"_qba
            << "\xFE\xFF"_qba + utf16(u"Основной x v003\r\nЖ\r\n\uFFFD\r\n"_s, false);
}

// Load, then save as into a new name; the expected bytes of the data row are compared with the
// file on disk.
void TestFileCommands::saveAsKeepsEncoding()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    load(u"loaded.csv"_s, loaded);
    QVERIFY(m_form->PageControl1->isTabVisible(0));
    const QString target = m_dir->filePath(u"copy.csv"_s);
    m_fakes->dialogs.fileAnswers.enqueue(target);

    m_form->FileSaveAs1->trigger();

    // One dialog only: the target is new, so no overwrite question is asked.
    QCOMPARE(m_fakes->dialogs.shown.size(), 1);
    QCOMPARE(m_fakes->dialogs.shown[0].text, u"Сохранить как..."_s);
    QCOMPARE(readFile(target), saved);
}

// Individual is loaded first and basic last, so basic is active until the switch to page 1 makes
// save as write the individual archive.
void TestFileCommands::saveAsWritesTheActivePage()
{
    const QByteArray basic = utf8WithMark(archiveText(basicHeader(), {basicFixed(1)}));
    const QByteArray individual =
            utf8WithMark(archiveText(individualHeader(), {individualFixed(1)}));
    load(u"individual.csv"_s, individual);
    load(u"basic.csv"_s, basic);
    m_form->PageControl1->setCurrentIndex(1);
    // Typed without an extension; the file read back is copy.csv, so save as added it.
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"copy"_s));

    m_form->FileSaveAs1->trigger();

    // archiveText already gives CR LF lines with a final break, so the saved individual archive
    // can equal the loaded bytes exactly.
    QCOMPARE(readFile(m_dir->filePath(u"copy.csv"_s)), individual);
}

// Two of three rows are deleted from the grid, yet the file saved equals the file loaded: save as
// writes the set's archive lines, not the grid rows.
void TestFileCommands::saveAsAfterDeletingRows()
{
    const QByteArray bytes =
            utf8WithMark(archiveText(basicHeader(), {basicFixed(1), basicFixed(2), basicFixed(3)}));
    load(u"basic.csv"_s, bytes);
    m_form->NextGrid62->deleteRows({1, 0});
    QCOMPARE(rows(TableKind::Basic).rowCount(), 1);
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"copy.csv"_s));

    m_form->FileSaveAs1->trigger();

    QCOMPARE(readFile(m_dir->filePath(u"copy.csv"_s)), bytes);
}

// Three cases: answer no to an existing file, answer yes to one, and answer yes when the target is
// the very file the archive came from.
void TestFileCommands::saveAsOverwriteQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("sameFile"); // the target is the file the archive was loaded from

    QTest::newRow("no") << false << false;
    QTest::newRow("yes") << true << false;
    QTest::newRow("yes to the loaded file") << true << true;
}

void TestFileCommands::saveAsOverwriteQuestion()
{
    QFETCH(bool, answer);
    QFETCH(bool, sameFile);
    // LF ends and no final break, so a file rewritten by the save differs from these bytes even
    // when it is the loaded file itself.
    const QByteArray loaded = utf8WithMark(u"Основной x v003\nx\n1;2"_s);
    load(u"basic.csv"_s, loaded);
    const QByteArray old("old text");
    const QString target = sameFile ? m_dir->filePath(u"basic.csv"_s)
                                    : write(u"existing.csv"_s, old);
    m_fakes->dialogs.fileAnswers.enqueue(target);
    m_fakes->dialogs.confirmAnswers.enqueue(answer);

    m_form->FileSaveAs1->trigger();

    // The question names the target in native separators, and it is asked once whatever the
    // answer.
    QCOMPARE(m_fakes->dialogs.confirmations(),
             QStringList{u"Файл "_s + QDir::toNativeSeparators(target)
                         + u" существует! Перезаписать?"_s});
    const QByteArray written = utf8WithMark(u"Основной x v003\r\nx\r\n1;2\r\n"_s);
    // No keeps the old text; yes writes the CR LF form, including over the loaded file.
    QCOMPARE(readFile(target), answer ? written : old);
    QVERIFY(m_fakes->dialogs.messages().isEmpty());
}

// Two targets that cannot be written: a path below a regular file, and an existing folder.
void TestFileCommands::saveAsFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("below a regular file") << u"old.csv/copy.csv"_s;
    QTest::newRow("folder as target") << u"folder.csv"_s;
}

void TestFileCommands::saveAsFailureKeepsOldFile()
{
    QFETCH(QString, target);
    load(u"basic.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(1)})));
    const QByteArray old("old text");
    write(u"old.csv"_s, old);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder.csv"_s));
    const QStringList entriesBefore = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(target));

    m_form->FileSaveAs1->trigger();

    QCOMPARE(m_fakes->dialogs.messages(), QStringList{u"Ошибка сохранения файла!"_s});
    // No overwrite question is asked, not even for the existing folder: the failure comes before
    // the confirmation.
    QVERIFY(m_fakes->dialogs.confirmations().isEmpty());
    QCOMPARE(readFile(m_dir->filePath(u"old.csv"_s)), old);
    // The same folder listing before and after, so the failed save leaves no extra file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
    QVERIFY(QDir(m_dir->filePath(u"folder.csv"_s)).isEmpty());
}

void TestFileCommands::saveAsUnderFileSizeLimit_data()
{
    // One buffered block, and more than a buffer holds, which goes to the file at once.
    writefaults::addRows({3, 400}, "records");
}

// As on a medium that fills up during the save: the command says so, the old file stays
// whole and nothing else is left in the folder; the file is replaced only when all of it fits.
void TestFileCommands::saveAsUnderFileSizeLimit()
{
    // The test is skipped where a file size limit cannot be set.
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QFETCH(int, size);
    QFETCH(writefaults::Point, point);
    QList<QStringList> lines;
    // Each record carries 15 readings, so the size column sets how many bytes the save writes.
    for (int n = 1; n <= size; ++n)
        lines.append(basicFixed(n) + readings(n, 15));
    const QByteArray loaded = utf8WithMark(archiveText(basicHeader(), lines));
    load(u"loaded.csv"_s, loaded);

    // A first save with no limit, in a folder of its own, measures how many bytes the finished
    // file has; it must equal what was loaded.
    QTemporaryDir scratch;
    const QString measured = scratch.filePath(u"measured.csv"_s);
    m_fakes->dialogs.fileAnswers.enqueue(measured);
    m_form->FileSaveAs1->trigger();
    const QByteArray finished = readFile(measured);
    QCOMPARE(finished, loaded);
    m_fakes->dialogs.shown.clear();

    // The target already exists with old bytes, so the queued yes answers the overwrite question.
    const writefaults::OldTarget target(u"target.csv"_s);
    QVERIFY(target.isValid());
    m_fakes->dialogs.fileAnswers.enqueue(target.path());
    m_fakes->dialogs.confirmAnswers.enqueue(true);
    // The limit is placed relative to the finished size by the data row's point; the outcome
    // depends only on whether it reaches that size.
    const qint64 limit = writefaults::limitAt(point, finished.size());
    QVERIFY(writefaults::runUnderLimit(limit, [this] { m_form->FileSaveAs1->trigger(); }));

    QVERIFY(target.isAlone());
    // If the limit is at least the finished size, the save succeeds silently and the target holds
    // the new bytes; otherwise the one error message shows and the old bytes remain.
    const bool fits = limit >= finished.size();
    QCOMPARE(m_fakes->dialogs.messages(), fits ? QStringList() : QStringList{u"Ошибка сохранения файла!"_s});
    QCOMPARE(target.bytes(), fits ? finished : target.oldBytes());
}

// Every command crossed with every target: nine rows on Unix, six elsewhere where the FIFO target
// is left out, each named like "save as, device written in place".
void TestFileCommands::saveCommandsAtTheEdges_data()
{
    QTest::addColumn<SaveCommand>("command");
    QTest::addColumn<SaveTarget>("target");
    const std::pair<const char *, SaveCommand> commands[] = {
        {"save as", SaveCommand::SaveAs}, {"PDF", SaveCommand::Pdf}, {"CSV", SaveCommand::Csv}};
    const std::pair<const char *, SaveTarget> targets[] = {
        {"device written in place", SaveTarget::Device},
#ifdef Q_OS_UNIX
        {"FIFO nobody reads", SaveTarget::FifoNobodyReads},
#endif
        {"name of 252 bytes replaced", SaveTarget::LongNameOverOld}};
    for (const auto &[commandName, command] : commands) {
        for (const auto &[targetName, target] : targets)
            QTest::addRow("%s, %s", commandName, targetName) << command << target;
    }
}

// Whatever the save dialog hands over, a command never replaces what is not a regular file,
// never waits for a reader that is not there, and replaces a file of a long name whole.
void TestFileCommands::saveCommandsAtTheEdges()
{
    QFETCH(SaveCommand, command);
    QFETCH(SaveTarget, target);
    load(u"basic.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(1), basicFixed(2)})));
    // The three actions share one save path; PDF writes a .pdf file, the other two .csv.
    QAction *const action = command == SaveCommand::SaveAs ? m_form->FileSaveAs1
                          : command == SaveCommand::Pdf    ? m_form->PDF1
                                                           : m_form->CSV1;
    const QString extension = command == SaveCommand::Pdf ? u".pdf"_s : u".csv"_s;

    // What the command writes to a plain new file, to compare with.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString plain = folder.filePath(u"plain"_s + extension);
    m_fakes->dialogs.fileAnswers.enqueue(plain);
    action->trigger();
    const QByteArray expected = readFile(plain);
    // An empty baseline would mean the command wrote nothing, and every later comparison would be
    // meaningless.
    QVERIFY(!expected.isEmpty());
    // Removed so the folder listing taken before the real save holds only the edge target.
    QVERIFY(QFile::remove(plain));
    m_fakes->dialogs.shown.clear();

    QString picked;
    const QByteArray old("old text");
    switch (target) {
    // On Windows the name NUL is the device; elsewhere a symbolic link to /dev/null is made inside
    // the temporary folder.
    case SaveTarget::Device:
#ifdef Q_OS_WIN
        picked = u"NUL"_s;
#else
        picked = folder.filePath(u"null"_s + extension);
        QVERIFY(QFile::link(u"/dev/null"_s, picked));
#endif
        break;
    case SaveTarget::FifoNobodyReads:
#ifdef Q_OS_UNIX
        picked = folder.filePath(u"pipe"_s + extension);
        // The FIFO gets owner-only read and write; with no reader, opening it for writing would
        // block.
        QCOMPARE(::mkfifo(QFile::encodeName(picked).constData(), 0600), 0);
#endif
        break;
    case SaveTarget::LongNameOverOld:
        // Each ж is two bytes in UTF-8, so 124 of them plus a four-byte extension make 252 bytes;
        // the old file forces an overwrite question, answered yes.
        picked = folder.filePath(QString(124, u'ж') + extension);
        QVERIFY(writeFile(picked, old));
        m_fakes->dialogs.confirmAnswers.enqueue(true);
        break;
    }
    const QStringList entriesBefore = writefaults::folderEntries(folder.path());
    m_fakes->dialogs.fileAnswers.enqueue(picked);

    action->trigger();

    // Only the FIFO ends with the error message; writing to the device and replacing the long name
    // both succeed silently.
    const bool fails = target == SaveTarget::FifoNobodyReads;
    QCOMPARE(m_fakes->dialogs.messages(), fails ? QStringList{u"Ошибка сохранения файла!"_s} : QStringList());
    // No temporary file is left beside the target in any case.
    QCOMPARE(writefaults::folderEntries(folder.path()), entriesBefore);
    const QFileInfo after(picked);
    switch (target) {
    case SaveTarget::Device:
#ifdef Q_OS_UNIX
        // The link is still a link to /dev/null, so the device was written in place and not
        // replaced by a regular file.
        QVERIFY(after.isSymLink());
        QCOMPARE(after.symLinkTarget(), u"/dev/null"_s);
#endif
        break;
    case SaveTarget::FifoNobodyReads: {
#ifdef Q_OS_UNIX
        struct stat status;
        // lstat, not stat, so the checked type is that of the FIFO at the path itself.
        QCOMPARE(::lstat(QFile::encodeName(picked).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
#endif
        break;
    }
    case SaveTarget::LongNameOverOld: {
        // A PDF names its file in its identifier and its date changes with the second; the rest
        // is the same.
        const QByteArray written = readFile(picked);
        // For PDF only the frame and the size are compared, since the identifier and the date vary
        // between runs.
        if (command == SaveCommand::Pdf) {
            QVERIFY(written.startsWith("%PDF-1.7\n") && written.endsWith("%%EOF\n"));
            QCOMPARE(written.size(), expected.size());
        } else {
            QCOMPARE(written, expected);
        }
        break;
    }
    }
}

// With no page visible, save as returns before asking anything: no dialog is recorded, the queued
// answer is never taken, and no file appears.
void TestFileCommands::saveAsWithNoPage()
{
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"copy.csv"_s));

    m_form->FileSaveAs1->trigger();

    QVERIFY(m_fakes->dialogs.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"copy.csv"_s)));
}

// Close hides the active page only; with both archives loaded the other page becomes active and
// the commands stay enabled.
void TestFileCommands::closeFile()
{
    load(u"individual.csv"_s, utf8WithMark(archiveText(individualHeader(), {individualFixed(1)})));
    load(u"basic.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(1)})));
    QCOMPARE(m_form->activePageIndex(), 0);

    m_form->FileClose->trigger();
    QVERIFY(!m_form->PageControl1->isTabVisible(0));
    QVERIFY(m_form->PageControl1->isTabVisible(1));
    QCOMPARE(m_form->activePageIndex(), 1);
    QVERIFY(dataCommandsEnabled(*m_form));
    QCOMPARE(rows(TableKind::Basic).rowCount(), 1); // hiding clears nothing
    // The basic set keeps its three lines after closing: one record plus the two lines before it.
    QCOMPARE(m_form->measurementSet(TableKind::Basic).lines().size(), 3);

    m_form->FileClose->trigger();
    QVERIFY(!m_form->PageControl1->isTabVisible(1));
    // Once both pages are hidden, no page is active and every data command is disabled.
    QCOMPARE(m_form->activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(*m_form));
    QCOMPARE(m_form->measurementSet(TableKind::Individual).lines().size(), 3);
}

void TestFileCommands::loadShowsTabFillModeAndCommands_data()
{
    QTest::addColumn<TableKind>("kind");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("status");

    // The status line is worded the same for any count, including 0.
    QTest::newRow("basic") << TableKind::Basic << 3
                           << u"Чтение основного архива! В архиве 3 измерений"_s;
    QTest::newRow("individual") << TableKind::Individual << 2
                                << u"Чтение индивидуального архива! В архиве 2 измерений"_s;
    // An archive with only its two opening lines and no records still loads and shows its page.
    QTest::newRow("two lines") << TableKind::Basic << 0
                               << u"Чтение основного архива! В архиве 0 измерений"_s;
}

void TestFileCommands::loadShowsTabFillModeAndCommands()
{
    QFETCH(TableKind, kind);
    QFETCH(int, records);
    QFETCH(QString, status);
    const bool basic = kind == TableKind::Basic;
    QList<QStringList> lines;
    for (int n = 1; n <= records; ++n)
        lines.append((basic ? basicFixed(n) : individualFixed(n)) + readings(n, 4));
    // What the status bar shows while the bar moves (it moves within its range only), that
    // is during the load.
    QStringList statusWhileLoading;
    // Records the status text on each progress step above zero; with no records the bar never
    // moves and nothing is recorded.
    connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        if (value > 0)
            statusWhileLoading.append(m_form->statusPanel0->text());
    });

    load(u"archive.csv"_s, utf8WithMark(archiveText(basic ? basicHeader() : individualHeader(), lines)));

    const int page = basic ? 0 : 1;
    // Each step records the same text, so duplicates are removed before comparing it with the
    // single expected line.
    statusWhileLoading.removeDuplicates();
    QCOMPARE(statusWhileLoading, records > 0 ? QStringList{status} : QStringList());
    // After the load the status text is cleared and the bar is back at zero.
    QCOMPARE(m_form->statusPanel0->text(), QString());
    QCOMPARE(m_form->ProgressBar1->value(), 0);
    QCOMPARE(m_form->activePageIndex(), page);
    QVERIFY(m_form->PageControl1->isTabVisible(page));
    QVERIFY(!m_form->PageControl1->isTabVisible(1 - page));
    QVERIFY(dataCommandsEnabled(*m_form));
    QCOMPARE(rows(kind).rowCount(), records);
    // NextGrid62 shows the basic archive and NextGrid61 the individual one.
    const MeasurementGrid &grid = basic ? *m_form->NextGrid62 : *m_form->NextGrid61;
    QCOMPARE(grid.model()->rowCount(), records);
    // The keys start from the first row; nothing is selected.
    QCOMPARE(grid.currentRow(), records > 0 ? 0 : -1);
    QCOMPARE(grid.selectedCount(), 0);
    // The row number and the fixed fields but the last share the width, once there are rows.
    const int fixed = grid.definition().fixedFieldCount;
    // Fill mode is on exactly for the columns below the fixed field count, and only when rows were
    // loaded.
    for (int column = 0; column < grid.definition().columnCount(); ++column)
        QCOMPARE(grid.isFillMode(column), records > 0 && column < fixed);
}

// Loading a basic archive over a shown individual one leaves the individual cells and lines equal
// to their snapshot, and both tabs visible.
void TestFileCommands::otherKindStaysUntouched()
{
    load(u"individual.csv"_s,
         utf8WithMark(archiveText(individualHeader(), {individualFixed(1), individualFixed(2)})));
    const QList<QStringList> individualCells = cellTexts(m_form->individualTable());
    const ArchiveLines individualLines = m_form->measurementSet(TableKind::Individual).lines();

    load(u"basic.csv"_s, utf8WithMark(archiveText(basicHeader(), {basicFixed(7)})));

    QCOMPARE(cellTexts(m_form->individualTable()), individualCells);
    QCOMPARE(m_form->measurementSet(TableKind::Individual).lines(), individualLines);
    QVERIFY(m_form->PageControl1->isTabVisible(0));
    QVERIFY(m_form->PageControl1->isTabVisible(1));
    QCOMPARE(m_form->activePageIndex(), 0);
    QCOMPARE(rows(TableKind::Basic).cellText(3, 0), u"b7.3"_s);
}

void TestFileCommands::damagedRecordsAreReported()
{
    const QStringList shortRecord = basicFixed(2).mid(0, 10);
    m_fakes->dialogs.fileAnswers.enqueue(write(
            u"damaged.csv"_s,
            utf8WithMark(archiveText(basicHeader(), {basicFixed(1), shortRecord, {}, basicFixed(5)}))));

    m_form->FileOpen1->trigger();

    QCOMPARE(m_fakes->dialogs.messages(),
             QStringList{u"Повреждённых записей в архиве: 2 (строки 4, 5)."_s});
    QCOMPARE(rows(TableKind::Basic).rowCount(), 3);
    QCOMPARE(m_form->activePageIndex(), 0);
    QVERIFY(dataCommandsEnabled(*m_form));
}

// Four inputs the loader refuses: plain text, a header alone, another version, and an empty file.
void TestFileCommands::rejectedFileLeavesTheShownArchive_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString record = basicFixed(1).join(u';');
    QTest::newRow("not an archive") << utf8WithMark(u"just some text\r\nsecond\r\n"_s + record);
    QTest::newRow("header line only") << utf8WithMark(basicHeader() + u"\r\n"_s);
    QTest::newRow("other version")
            << utf8WithMark(u"Основной архив v002\r\nx\r\n"_s + record);
    QTest::newRow("empty file") << QByteArray();
}

// A file that is no archive, loaded over a good one: the good one stays shown and saveable.
void TestFileCommands::rejectedFileLeavesTheShownArchive()
{
    QFETCH(QByteArray, bytes);
    load(u"individual.csv"_s, utf8WithMark(archiveText(individualHeader(), {individualFixed(1)})));
    const QByteArray good = utf8WithMark(archiveText(basicHeader(), {basicFixed(1), basicFixed(2)}));
    load(u"good.csv"_s, good);
    // Snapshot taken with both archives loaded and basic active.
    const Shown before(*m_form);

    m_fakes->dialogs.fileAnswers.enqueue(write(u"rejected.csv"_s, bytes));
    m_form->FileOpen1->trigger();

    QCOMPARE(m_fakes->dialogs.messages(), QStringList{u"Файл не является архивом!"_s});
    // Besides the message, nothing shown changes: cells, lines, tabs, page and commands equal the
    // snapshot.
    QVERIFY(Shown(*m_form) == before);
    QCOMPARE(m_form->NextGrid62->model()->rowCount(), 2);
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"copy.csv"_s));
    m_form->FileSaveAs1->trigger();
    // Save as still writes the good archive, byte for byte.
    QCOMPARE(readFile(m_dir->filePath(u"copy.csv"_s)), good);
}

// Should a load fail half-way through filling its table, the shown table, its archive lines,
// the tabs and the commands stay as they were, and save as still writes the shown archive.
void TestFileCommands::failureHalfWayThroughLoadingLeavesTheShownArchive()
{
    load(u"individual.csv"_s, utf8WithMark(archiveText(individualHeader(), {individualFixed(1)})));
    const QByteArray good = utf8WithMark(archiveText(basicHeader(), {basicFixed(1), basicFixed(2)}));
    load(u"good.csv"_s, good);
    // Fill mode on column 0 is turned off, unlike what a load sets, so any step of the failed load
    // that reached the view would show here.
    m_form->NextGrid62->setFillMode(0, false);
    const Shown before(*m_form);
    QList<QStringList> larger;
    for (int n = 1; n <= 6; ++n)
        larger.append(basicFixed(n) + readings(n, 15));
    m_fakes->dialogs.fileAnswers.enqueue(
            write(u"larger.csv"_s, utf8WithMark(archiveText(basicHeader(), larger))));
    // The progress bar raises when the fill reaches the fourth record.
    const QMetaObject::Connection failing = connect(
            m_form->ProgressBar1, &QProgressBar::valueChanged, this, [](int value) {
                if (value == 5)
                    throw AppError(u"Нет памяти"_s);
            });
    // Collects the texts of errors reported while it exists, for the check after the trigger.
    ErrorCapture errors;

    m_form->FileOpen1->trigger();
    // Disconnected so the throwing slot cannot fire again during the later save as.
    disconnect(failing);

    QCOMPARE(errors.texts, QStringList{u"Нет памяти"_s});
    QVERIFY(Shown(*m_form) == before);
    QCOMPARE(m_form->NextGrid62->model()->rowCount(), 2);
    QVERIFY(!m_form->NextGrid62->isFillMode(0)); // not the load's view step either
    QCOMPARE(m_form->statusPanel0->text(), QString());
    QCOMPARE(m_form->ProgressBar1->value(), 0);
    // The error goes through the error reporting collected above, not through a message box.
    QVERIFY(m_fakes->dialogs.messages().isEmpty());
    m_fakes->dialogs.fileAnswers.enqueue(m_dir->filePath(u"copy.csv"_s));
    m_form->FileSaveAs1->trigger();
    QCOMPARE(readFile(m_dir->filePath(u"copy.csv"_s)), good);
}

// The rows a load brings come with no current row and none selected, as after a clear; a
// failed load leaves the shown rows' selection as it was.
void TestFileCommands::selectionAfterLoads()
{
    QList<QStringList> records;
    for (int n = 1; n <= 4; ++n)
        records.append(basicFixed(n));
    const QByteArray archive = utf8WithMark(archiveText(basicHeader(), records));
    load(u"first.csv"_s, archive);
    // Shown at a fixed size so that mouse clicks land on real row rectangles.
    m_form->resize(1000, 600);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    MeasurementGrid &grid = *m_form->NextGrid62;
    // Clicks the center of a row's column-3 cell, with optional modifiers such as Shift.
    const auto clickRow = [&grid](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.visualRect(grid.model()->index(row, 3)).center());
    };
    // A click on row 1 then a Shift click on row 2 select two rows, leaving row 2 current.
    clickRow(1);
    clickRow(2, Qt::ShiftModifier);
    QCOMPARE(grid.selectedCount(), 2);

    // A refused file keeps both the selection and the current row as they were.
    load(u"rejected.csv"_s, utf8WithMark(u"just text\r\nx\r\n"_s));
    QCOMPARE(grid.selectedCount(), 2);
    QCOMPARE(grid.currentRow(), 2);

    // Wherever the focus was, the loaded table takes it.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Focus is moved to the tab bar first, so the check after the load shows that the load gave
    // focus to the table.
    m_form->PageControl1->tabBar()->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_form->PageControl1->tabBar());
    load(u"second.csv"_s, archive);
    QCOMPARE(grid.selectedCount(), 0);
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentIndex().row(), 0);
    // The table has the keys: Delete removes nothing while nothing is selected, Down selects
    // the next row. No anchor is left from before the load: Shift extends from the first row.
    QCOMPARE(QApplication::focusWidget(), &grid);
    // With no row selected, Delete leaves all 4 rows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(grid.tableModel().rowCount(), 4);
    // Down moves the current row to 1 and selects just that row, which the next Delete removes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(grid.currentRow(), 1);
    QCOMPARE(grid.selectedRows(), std::vector<int>{1});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(grid.tableModel().rowCount(), 3);

    // A fresh load restores 4 rows; a Shift click on row 3 then selects rows 0 to 3, so the anchor
    // is row 0.
    load(u"third.csv"_s, archive);
    clickRow(3, Qt::ShiftModifier);
    QCOMPARE(grid.selectedRows(), (std::vector<int>{0, 1, 2, 3}));
}

// The basic archive sits on E and the individual one on D; both are found, and neither opens a
// dialog.
void TestFileCommands::instrumentLoadsBothArchives()
{
    place(1, basicArchivePath(), utf8WithMark(archiveText(basicHeader(), {basicFixed(1)})));
    place(0, individualArchivePath(),
          utf8WithMark(archiveText(individualHeader(), {individualFixed(1), individualFixed(2)})));

    QVERIFY(lookForInstrument(*m_form));

    QCOMPARE(rows(TableKind::Basic).rowCount(), 1);
    QCOMPARE(rows(TableKind::Individual).rowCount(), 2);
    QVERIFY(m_form->PageControl1->isTabVisible(0));
    QVERIFY(m_form->PageControl1->isTabVisible(1));
    // Individual is loaded last, so its page ends up active.
    QCOMPARE(m_form->activePageIndex(), 1); // the individual archive is loaded last
    QVERIFY(dataCommandsEnabled(*m_form));
    QVERIFY(m_fakes->dialogs.shown.isEmpty());
}

void TestFileCommands::instrumentHasNoArchives()
{
    // A folder at the archive's own path, which is not a file, so it must not count as an archive.
    QVERIFY(QDir().mkpath(root(0) + individualArchivePath()));

    QVERIFY(lookForInstrument(*m_form));
    // The second run has no drives at all, and must end with the same message as the first.
    m_fakes->drives.rootList.clear(); // the drive enumeration failed
    QVERIFY(lookForInstrument(*m_form));

    const QString message = u"Архивы не найдены! Проверьте подключение прибора!"_s;
    // The message appears once per run, and nothing is loaded by either run.
    QCOMPARE(m_fakes->dialogs.messages(), (QStringList{message, message}));
    QCOMPARE(rows(TableKind::Basic).rowCount(), 0);
    QCOMPARE(rows(TableKind::Individual).rowCount(), 0);
    QCOMPARE(m_form->activePageIndex(), -1);
    QVERIFY(!anyDataCommandEnabled(*m_form));
}

// Only the individual archive exists: its page is shown and active, the basic tab stays hidden,
// and no dialog is raised.
void TestFileCommands::instrumentOnlyIndividual()
{
    place(1, individualArchivePath(),
          utf8WithMark(archiveText(individualHeader(), {individualFixed(1)})));

    QVERIFY(lookForInstrument(*m_form));

    QCOMPARE(rows(TableKind::Individual).rowCount(), 1);
    QCOMPARE(rows(TableKind::Basic).rowCount(), 0);
    QCOMPARE(m_form->activePageIndex(), 1);
    QVERIFY(!m_form->PageControl1->isTabVisible(0));
    QVERIFY(m_fakes->dialogs.shown.isEmpty());
}

// A file at the archive path with a foreign header counts as found, so the only message is the
// rejection and not the not-found one.
void TestFileCommands::instrumentRejectedFileCountsAsFound()
{
    place(0, basicArchivePath(), utf8WithMark(u"Прочее x v003\r\nx\r\n"_s));

    QVERIFY(lookForInstrument(*m_form));

    QCOMPARE(m_fakes->dialogs.messages(), QStringList{u"Файл не является архивом!"_s});
    QVERIFY(!anyDataCommandEnabled(*m_form));
}

// A file at the basic path carrying an individual header fills the individual table and leaves the
// basic one empty.
void TestFileCommands::instrumentTableFollowsHeaderNotName()
{
    place(0, basicArchivePath(), utf8WithMark(archiveText(individualHeader(), {individualFixed(4)})));

    QVERIFY(lookForInstrument(*m_form));

    QCOMPARE(rows(TableKind::Basic).rowCount(), 0);
    QCOMPARE(rows(TableKind::Individual).cellText(3, 0), u"i4.3"_s);
    QCOMPARE(m_form->activePageIndex(), 1);
}

void TestFileCommands::instrumentSecondRunReloads()
{
    place(1, basicArchivePath(), utf8WithMark(archiveText(basicHeader(), {basicFixed(1)})));
    place(1, individualArchivePath(),
          utf8WithMark(archiveText(individualHeader(), {individualFixed(1)})));
    QVERIFY(lookForInstrument(*m_form));

    // A newer basic archive appears on the first drive; the individual one stays on E.
    place(0, basicArchivePath(),
          utf8WithMark(archiveText(basicHeader(), {basicFixed(8), basicFixed(9)})));
    QVERIFY(lookForInstrument(*m_form));

    QCOMPARE(rows(TableKind::Basic).rowCount(), 2);
    QCOMPARE(rows(TableKind::Basic).cellText(3, 1), u"b9.3"_s);
    QCOMPARE(rows(TableKind::Individual).rowCount(), 1);
    // The individual page is active after the second run as after the first, and no dialog
    // appeared in either.
    QCOMPARE(m_form->activePageIndex(), 1);
    QVERIFY(m_fakes->dialogs.shown.isEmpty());
}

// QTEST_MAIN builds the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
