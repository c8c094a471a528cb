// The command line at the edges a careful user reaches: the report file that is the archive,
// outputs and inputs that are no regular files, limits, signals, long names and ownership.
// Each row runs the real executable and checks its code, its standard error, and what is on
// disk afterwards.
#include "tests/app/programrun.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the row makes before the run.
enum class Setup {
    Nothing,
    OldOut,             // an old report at OUT
    OutHardLink,        // OUT is a hard link to the archive
    OutSymLink,         // OUT is a symbolic link to the archive
    OutSymLinkToOld,    // OUT is a symbolic link to an old report beside it
    OutFifo,            // OUT is a FIFO that nobody reads
    OutFifoRead,        // OUT is a FIFO the test reads
    OutLongName,        // OUT is named 124 × "ж" + ".csv" (252 bytes), an old report there
    OutOtherOwner,      // an old report of another user and group at OUT (root only)
    OutMode0640,        // an old report at OUT with mode 0640
    StdinArchive,       // standard input is the archive file
    ArchiveFifo,        // the archive is a FIFO that nobody writes
    ArchiveFifoWritten, // the archive is a FIFO another process writes the archive into
    FileSizeLimit,      // an old report at OUT; no file may grow past 2000 bytes, SIGXFSZ as is
    MemoryLimit,        // an address space far too small for the large archive's report
};

// What must be on disk (or on standard output) after the run. In every row the folder holds
// nothing it did not hold before but OUT: no temporary file is left behind.
enum class After {
    ArchiveKept,     // the archive as it was, nothing written
    OutIsReport,     // OUT holds the report
    OldKept,         // OUT holds the old report
    StdoutIsReport,  // the report went to standard output, byte for byte
    ReaderGotReport, // the FIFO's reader got the report, byte for byte; it is still a FIFO
    FifoKept,        // OUT, or the archive, is still a FIFO
    NullKept,        // /dev/null is still the character device
};

// True while the process holds a file of the folder open: the report on its way, in a file of
// the folder that has a name or none.
bool writesInto(qint64 pid, const QString &folder)
{
    const QString descriptors = u"/proc/"_s + QString::number(pid) + u"/fd"_s;
    const QByteArray prefix = QFile::encodeName(QFileInfo(folder).canonicalFilePath() + u'/');
    for (const QString &entry : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors + u'/' + entry).constData(), target, sizeof target);
        if (length > 0 && QByteArrayView(target, length).startsWith(prefix))
            return true;
    }
    return false;
}

constexpr qint64 kSizeLimitBytes = 2000;
// The program exports the small example within 100 MB of address space, while loading the large
// archive alone takes about twice this limit: the margin holds both ways as either side changes.
constexpr rlim_t kAddressSpaceBytes = rlim_t(150) << 20;
constexpr uid_t kOtherOwner = 65534; // nobody / nogroup
constexpr int kLargeArchiveRecords = 200000;

bool isFifo(const QString &fileName)
{
    struct stat status;
    return ::lstat(QFile::encodeName(fileName).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool makeFifo(const QString &fileName)
{
    return ::mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0;
}

// The bytes waiting in a FIFO opened without blocking.
QByteArray drain(int descriptor)
{
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got <= 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(After)

class TestCommandLineEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void edges_data();
    void edges();
    void terminationLeavesNoTemporaryFile_data();
    void terminationLeavesNoTemporaryFile();

private:
    QTemporaryDir m_shared;
    QByteArray m_archive; // the basic example archive
    QByteArray m_report;  // its CSV report, as written to a new regular file
    QString m_large;      // an archive whose load alone outgrows the address-space limit
};

void TestCommandLineEdges::initTestCase()
{
    QVERIFY(m_shared.isValid());
    m_archive = testfiles::contents(exampleArchive(u"archive_basic.csv"_s));
    QVERIFY(!m_archive.isEmpty());
    const QString reportFile = m_shared.filePath(u"report.csv"_s);
    Finished run;
    QVERIFY(runProgram({u"--csv"_s, reportFile, exampleArchive(u"archive_basic.csv"_s)}, run));
    QCOMPARE(run.exitCode, 0);
    m_report = testfiles::contents(reportFile);
    QVERIFY(!m_report.isEmpty());
    // The fewer than 64 KiB a FIFO holds with nobody reading yet.
    QVERIFY(m_report.size() < 65536 && m_archive.size() < 65536);

    m_large = m_shared.filePath(u"large.csv"_s);
    QVERIFY(testfiles::put(m_large, repeatedArchive(m_archive, kLargeArchiveRecords)));
}

// In the arguments, OUT stands for the report file, ARCHIVE for a copy of the example archive
// in the row's own folder, LARGE for the large archive.
void TestCommandLineEdges::edges_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // all of standard error
    QTest::addColumn<After>("after");

    const QStringList csv{u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s};
    const QString itself = u"Файл отчета — это сам архив: отчет заменил бы архив. Ничего не записано.\n"_s;
    const QString notSaved = u"Ошибка сохранения файла!\n"_s;
    const QString notRead = u"Ошибка чтения файла!\n"_s;

    QTest::newRow("output is the archive") << Setup::Nothing << QStringList{u"--csv"_s, u"ARCHIVE"_s, u"ARCHIVE"_s}
                                           << 1 << itself << After::ArchiveKept;
    QTest::newRow("pdf output is the archive") << Setup::Nothing
                                               << QStringList{u"--pdf"_s, u"ARCHIVE"_s, u"ARCHIVE"_s} << 1
                                               << itself << After::ArchiveKept;
    QTest::newRow("output is a hard link to the archive") << Setup::OutHardLink << csv << 1 << itself
                                                          << After::ArchiveKept;
    QTest::newRow("output is a symbolic link to the archive") << Setup::OutSymLink << csv << 1 << itself
                                                              << After::ArchiveKept;
    QTest::newRow("output is the archive read from standard input")
        << Setup::StdinArchive << QStringList{u"--csv"_s, u"ARCHIVE"_s, u"-"_s} << 1 << itself
        << After::ArchiveKept;

    QTest::newRow("output /dev/null, written in place") << Setup::Nothing
                                                        << QStringList{u"--csv"_s, u"/dev/null"_s, u"ARCHIVE"_s}
                                                        << 0 << QString() << After::NullKept;
    QTest::newRow("output a FIFO with a reader") << Setup::OutFifoRead << csv << 0 << QString()
                                                 << After::ReaderGotReport;
    QTest::newRow("output a FIFO nobody reads") << Setup::OutFifo << csv << 3 << notSaved << After::FifoKept;
    QTest::newRow("output - is standard output") << Setup::Nothing << QStringList{u"--csv"_s, u"-"_s, u"ARCHIVE"_s}
                                                 << 0 << QString() << After::StdoutIsReport;

    QTest::newRow("archive - is standard input") << Setup::StdinArchive
                                                 << QStringList{u"--csv"_s, u"OUT"_s, u"-"_s} << 0 << QString()
                                                 << After::OutIsReport;
    QTest::newRow("archive a FIFO nobody writes") << Setup::ArchiveFifo << csv << 2 << notRead
                                                  << After::FifoKept;
    QTest::newRow("archive a FIFO with a writer") << Setup::ArchiveFifoWritten << csv << 0 << QString()
                                                  << After::OutIsReport;
    QTest::newRow("archive /dev/zero") << Setup::Nothing << QStringList{u"--csv"_s, u"OUT"_s, u"/dev/zero"_s}
                                       << 2 << u"Файл не является архивом!\n"_s << After::ArchiveKept;

    QTest::newRow("file size limit") << Setup::FileSizeLimit << QStringList{u"--pdf"_s, u"OUT"_s, u"ARCHIVE"_s}
                                     << 3 << notSaved << After::OldKept;
    QTest::newRow("out of memory") << Setup::MemoryLimit << QStringList{u"--pdf"_s, u"OUT"_s, u"LARGE"_s} << 5
                                   << u"Недостаточно памяти: отчет не записан.\n"_s << After::OldKept;

    QTest::newRow("old report replaced") << Setup::OldOut << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("link to an old report: the file replaced, the link kept")
        << Setup::OutSymLinkToOld << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("name of 252 bytes replaced") << Setup::OutLongName << csv << 0 << QString()
                                                << After::OutIsReport;
    QTest::newRow("mode kept") << Setup::OutMode0640 << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("owner and group kept") << Setup::OutOtherOwner << csv << 0 << QString() << After::OutIsReport;
}

void TestCommandLineEdges::edges()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QFETCH(After, after);

    if (setup == Setup::OutOtherOwner && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
#if defined(__SANITIZE_ADDRESS__)
    if (setup == Setup::MemoryLimit)
        QSKIP("AddressSanitizer needs more address space than the limit leaves");
#endif

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archive = dir.filePath(u"archive_basic.csv"_s);
    QString out = dir.filePath(u"report.csv"_s);
    if (setup == Setup::OutLongName)
        out = dir.filePath(QString(124, u'ж') + u".csv"_s);
    const QByteArray old = "old report\r\n";
    if (setup == Setup::ArchiveFifo || setup == Setup::ArchiveFifoWritten)
        QVERIFY(makeFifo(archive));
    else
        QVERIFY(testfiles::put(archive, m_archive));

    QProcess writer;
    int reader = -1;
    const auto closeReader = qScopeGuard([&reader] {
        if (reader >= 0)
            ::close(reader);
    });
    switch (setup) {
    case Setup::OldOut:
    case Setup::OutLongName:
    case Setup::FileSizeLimit:
    case Setup::MemoryLimit:
        QVERIFY(testfiles::put(out, old));
        break;
    case Setup::OutMode0640:
        QVERIFY(testfiles::put(out, old));
        QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        break;
    case Setup::OutOtherOwner:
        QVERIFY(testfiles::put(out, old));
        QCOMPARE(::chown(QFile::encodeName(out).constData(), kOtherOwner, kOtherOwner), 0);
        break;
    case Setup::OutHardLink:
        QCOMPARE(::link(QFile::encodeName(archive).constData(), QFile::encodeName(out).constData()), 0);
        break;
    case Setup::OutSymLink:
        QVERIFY(QFile::link(archive, out));
        break;
    case Setup::OutSymLinkToOld:
        QVERIFY(testfiles::put(dir.filePath(u"old-report.csv"_s), old));
        QVERIFY(QFile::link(dir.filePath(u"old-report.csv"_s), out));
        break;
    case Setup::OutFifo:
        QVERIFY(makeFifo(out));
        break;
    case Setup::OutFifoRead:
        QVERIFY(makeFifo(out));
        reader = ::open(QFile::encodeName(out).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        break;
    case Setup::ArchiveFifoWritten:
        // The writer waits in its open until the program opens the FIFO to read.
        writer.start(u"sh"_s, {u"-c"_s, u"exec cat \"$0\" > \"$1\""_s, exampleArchive(u"archive_basic.csv"_s),
                               archive});
        QVERIFY(writer.waitForStarted());
        break;
    case Setup::Nothing:
    case Setup::StdinArchive:
    case Setup::ArchiveFifo:
        break;
    }
    const QStringList entriesBefore = writefaults::folderEntries(dir.path());
    arguments.replaceInStrings(u"OUT"_s, out);
    arguments.replaceInStrings(u"ARCHIVE"_s, archive);
    arguments.replaceInStrings(u"LARGE"_s, m_large);

    Finished run;
    QVERIFY(runProgram(arguments, run, [&](QProcess &program) {
        if (setup == Setup::StdinArchive)
            program.setStandardInputFile(archive);
        if (setup != Setup::FileSizeLimit && setup != Setup::MemoryLimit)
            return;
        // Only what is safe between fork and exec.
        program.setChildProcessModifier([setup] {
            rlimit limit{};
            if (setup == Setup::FileSizeLimit) {
                std::signal(SIGXFSZ, SIG_DFL);
                limit.rlim_cur = limit.rlim_max = rlim_t(kSizeLimitBytes);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            } else {
                limit.rlim_cur = limit.rlim_max = kAddressSpaceBytes;
                ::setrlimit(RLIMIT_AS, &limit);
            }
        });
    }));
    if (writer.state() != QProcess::NotRunning)
        QVERIFY(writer.waitForFinished());

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errors, errors);
    if (after != After::StdoutIsReport)
        QVERIFY(run.output.isEmpty());

    QStringList entriesAllowed = entriesBefore;
    if (!entriesAllowed.contains(QFileInfo(out).fileName()))
        entriesAllowed.append(QFileInfo(out).fileName());
    entriesAllowed.sort();
    const QStringList entriesAfter = writefaults::folderEntries(dir.path());
    QVERIFY2(entriesAfter == entriesBefore || entriesAfter == entriesAllowed,
             qPrintable(entriesAfter.join(u", "_s)));

    switch (after) {
    case After::ArchiveKept:
        QCOMPARE(testfiles::contents(archive), m_archive);
        QCOMPARE(entriesAfter, entriesBefore);
        QCOMPARE(QFileInfo(out).isSymLink(), setup == Setup::OutSymLink);
        break;
    case After::OutIsReport:
        QCOMPARE(testfiles::contents(out), m_report);
        QCOMPARE(QFileInfo(out).isSymLink(), setup == Setup::OutSymLinkToOld);
        break;
    case After::OldKept:
        QCOMPARE(testfiles::contents(out), old);
        break;
    case After::StdoutIsReport:
        QCOMPARE(run.output, m_report);
        QCOMPARE(entriesAfter, entriesBefore);
        break;
    case After::ReaderGotReport:
        QCOMPARE(drain(reader), m_report);
        QVERIFY(isFifo(out));
        break;
    case After::FifoKept:
        QVERIFY(isFifo(setup == Setup::ArchiveFifo ? archive : out));
        QCOMPARE(entriesAfter, entriesBefore);
        break;
    case After::NullKept: {
        struct stat status;
        QCOMPARE(::stat("/dev/null", &status), 0);
        QVERIFY(S_ISCHR(status.st_mode));
        break;
    }
    }
    struct stat status;
    if (setup == Setup::OutMode0640) {
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0640));
    }
    if (setup == Setup::OutOtherOwner) {
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &status), 0);
        QCOMPARE(status.st_uid, kOtherOwner);
        QCOMPARE(status.st_gid, gid_t(kOtherOwner));
    }
}

void TestCommandLineEdges::terminationLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT, as Ctrl+C") << SIGINT;
    QTest::newRow("SIGHUP, the terminal closed") << SIGHUP;
    // Nothing runs in the process then: only a file without a name can vanish with it.
    QTest::newRow("SIGKILL, where files can be unnamed") << SIGKILL;
}

// Stopped while the report is being written, the program leaves no temporary file and ends with
// the code a shell gives a process the signal ended; the old report stays as it was.
void TestCommandLineEdges::terminationLeavesNoTemporaryFile()
{
    QFETCH(int, signal);
    const writefaults::OldTarget target(u"report.pdf"_s);
    QVERIFY(target.isValid());
    const QString folder = QFileInfo(target.path()).path();
    if (signal == SIGKILL && !writefaults::hasUnnamedFiles(folder))
        QSKIP("the test folder's file system has no unnamed files");

    QProcess program;
    // Whatever the test was started with, the program meets the signals as a shell leaves them.
    program.setChildProcessModifier([] {
        for (const int each : {SIGTERM, SIGINT, SIGHUP})
            std::signal(each, SIG_DFL);
    });
    startProgram(program, {u"--pdf"_s, target.path(), m_large});
    QVERIFY(program.waitForStarted());
    // The report's file is open once the archive is loaded and the report built.
    QTRY_VERIFY_WITH_TIMEOUT(writesInto(program.processId(), folder), 60000);
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);

    if (signal == SIGKILL) {
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    } else {
        Finished run;
        QVERIFY(finish(program, run));
        QCOMPARE(run.exitCode, 128 + signal);
    }
    QVERIFY(target.isAlone());
    QCOMPARE(target.bytes(), target.oldBytes());
}

QTEST_GUILESS_MAIN(TestCommandLineEdges)
#include "tst_commandlineedges.moc"
