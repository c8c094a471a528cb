// The command line at the edges a Windows user reaches: the shell's own way of starting the
// program, binary standard streams, file names in Cyrillic, the report file that is the archive
// under another spelling, files other programs hold, devices, and Ctrl+Break while writing.
// Each row runs the real executable and checks its code, its messages and what is on disk.
#include "tests/app/programrun.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNotWritten = u"Ошибка сохранения файла!\n"_s;
const QString kIsTheArchive = u"Файл отчета — это сам архив: отчет заменил бы архив. Ничего не записано.\n"_s;
constexpr int kLargeArchiveRecords = 200000;

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Text a program wrote to a redirected stream of a console: in the console's code page, which
// is the OEM code page of a new console (866 for Russian).
QString consoleText(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    const int length = MultiByteToWideChar(GetOEMCP(), 0, bytes.constData(), int(bytes.size()),
                                           reinterpret_cast<wchar_t *>(text.data()), int(text.size()));
    text.truncate(qMax(length, 0));
    return text;
}

// What the row makes in its folder before the run, beside the archive "archive.csv".
enum class Setup {
    Nothing,
    OldOut,         // an old report at OUT
    OutHeld,        // an old report at OUT that another program holds open, sharing no writing
    OutReadOnly,    // an old read-only report at OUT
    OutHardLink,    // OUT is a hard link to the archive
    CyrillicNames,  // the archive and OUT have Cyrillic names
};

// Where the report must be after the run.
enum class After {
    OutIsReport,    // OUT holds the report a plain run writes
    OldKept,        // OUT holds the old report
    ArchiveKept,    // nothing written, the archive as it was
    StdoutIsReport, // standard output holds the report, byte for byte
};

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(After)

class TestWinCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void edges_data();
    void edges();
    void throughTheCommandInterpreter_data();
    void throughTheCommandInterpreter();
    void breakLeavesNoTemporaryFile();

private:
    QTemporaryDir m_shared;
    QByteArray m_archive; // the basic example archive, Windows-1251
    QByteArray m_csv;     // its CSV report, as written to a new file
};

void TestWinCommandLine::initTestCase()
{
    QVERIFY(m_shared.isValid());
    m_archive = testfiles::contents(exampleArchive(u"archive_basic.csv"_s));
    QVERIFY(!m_archive.isEmpty());
    const QString reportFile = m_shared.filePath(u"report.csv"_s);
    Finished run;
    QVERIFY(runProgram({u"--csv"_s, reportFile, exampleArchive(u"archive_basic.csv"_s)}, run));
    QCOMPARE(run.exitCode, 0);
    m_csv = testfiles::contents(reportFile);
    // The CP1251 archive was read as Cyrillic: the report names its columns.
    QVERIFY(m_csv.contains(u"Материал"_s.toLocal8Bit()));
}

// In the arguments, OUT stands for the report file, ARCHIVE for the row's copy of the example
// archive and CAPITALS for its path in capital letters; STDIN in the arguments means standard
// input comes from that copy.
void TestWinCommandLine::edges_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<After>("after");

    const QStringList csv{u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s};
    QTest::newRow("new report") << Setup::Nothing << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("old report replaced") << Setup::OldOut << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("cyrillic names") << Setup::CyrillicNames << csv << 0 << QString() << After::OutIsReport;
    QTest::newRow("report held by another program")
        << Setup::OutHeld << csv << 3 << kNotWritten << After::OldKept;
    QTest::newRow("read-only report") << Setup::OutReadOnly << csv << 3 << kNotWritten << After::OldKept;
    QTest::newRow("OUT is the archive in capitals")
        << Setup::Nothing << QStringList{u"--csv"_s, u"CAPITALS"_s, u"ARCHIVE"_s} << 1 << kIsTheArchive
        << After::ArchiveKept;
    QTest::newRow("OUT is a hard link to the archive")
        << Setup::OutHardLink << csv << 1 << kIsTheArchive << After::ArchiveKept;
    QTest::newRow("archive from standard input, OUT the same file")
        << Setup::Nothing << QStringList{u"--csv"_s, u"ARCHIVE"_s, u"-"_s, u"STDIN"_s} << 1 << kIsTheArchive
        << After::ArchiveKept;
    QTest::newRow("report to standard output")
        << Setup::Nothing << QStringList{u"--csv"_s, u"-"_s, u"ARCHIVE"_s} << 0 << QString() << After::StdoutIsReport;
    QTest::newRow("archive from standard input, report to standard output")
        << Setup::Nothing << QStringList{u"--csv"_s, u"-"_s, u"-"_s, u"STDIN"_s} << 0 << QString()
        << After::StdoutIsReport;
    QTest::newRow("report to NUL") << Setup::Nothing << QStringList{u"--csv"_s, u"NUL"_s, u"ARCHIVE"_s} << 0
                                   << QString() << After::ArchiveKept;
}

void TestWinCommandLine::edges()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(After, after);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString archive = dir.filePath(u"archive.csv"_s);
    QString out = dir.filePath(u"report.csv"_s);
    if (setup == Setup::CyrillicNames) {
        archive = dir.filePath(u"архив прибора.csv"_s);
        out = dir.filePath(u"отчёт № 1.csv"_s);
    }
    QVERIFY(testfiles::put(archive, m_archive));
    const QByteArray old = "old report\r\n";
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (setup) {
    case Setup::Nothing:
    case Setup::CyrillicNames:
        break;
    case Setup::OldOut:
        QVERIFY(testfiles::put(out, old));
        break;
    case Setup::OutHeld:
        QVERIFY(testfiles::put(out, old));
        held = CreateFileW(native(out).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        break;
    case Setup::OutReadOnly:
        QVERIFY(testfiles::put(out, old));
        QVERIFY(SetFileAttributesW(native(out).c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    case Setup::OutHardLink:
        QVERIFY(CreateHardLinkW(native(out).c_str(), native(archive).c_str(), nullptr));
        break;
    }
    const bool fromStdin = arguments.removeAll(u"STDIN"_s) > 0;
    // Capitals last: the path in capitals holds "ARCHIVE" and may hold "OUT".
    arguments.replaceInStrings(u"ARCHIVE"_s, archive);
    arguments.replaceInStrings(u"OUT"_s, out);
    arguments.replaceInStrings(u"CAPITALS"_s, QDir::toNativeSeparators(archive).toUpper());
    const QStringList entriesBefore = writefaults::folderEntries(dir.path());

    Finished run;
    const bool finished = runProgram(arguments, run, [&](QProcess &program) {
        if (fromStdin)
            program.setStandardInputFile(archive);
    });
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    QVERIFY(finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errors, error);
    QCOMPARE(run.output, after == After::StdoutIsReport ? m_csv : QByteArray());

    switch (after) {
    case After::OutIsReport:
        QCOMPARE(testfiles::contents(out), m_csv);
        break;
    case After::OldKept:
        QCOMPARE(testfiles::contents(out), old);
        SetFileAttributesW(native(out).c_str(), FILE_ATTRIBUTE_NORMAL);
        break;
    case After::ArchiveKept:
    case After::StdoutIsReport:
        break;
    }
    QCOMPARE(testfiles::contents(archive), m_archive);
    // No temporary file left, nothing new but the report.
    QStringList expected = entriesBefore;
    if (after == After::OutIsReport && !expected.contains(QFileInfo(out).fileName())) {
        expected.append(QFileInfo(out).fileName());
        expected.sort();
    }
    QCOMPARE(writefaults::folderEntries(dir.path()), expected);
}

void TestWinCommandLine::throughTheCommandInterpreter_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::newRow("report written") << QStringList{u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s} << 0 << QString();
    QTest::newRow("missing archive") << QStringList{u"--pdf"_s, u"OUT"_s, u"OUT"_s} << 2
                                    << u"Ошибка чтения файла!\n"_s;
    QTest::newRow("wrong usage") << QStringList{u"--pdf"_s, u"OUT"_s} << 1 << u"Справка: liras-d7 --help\n"_s;
}

// As a user types it at cmd.exe, and as a batch file runs it: the shell waits for the window
// program, shows its Russian messages and hands on its exit code.
void TestWinCommandLine::throughTheCommandInterpreter()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = QDir::toNativeSeparators(dir.filePath(u"отчёт.csv"_s));
    arguments.replaceInStrings(u"OUT"_s, out);
    arguments.replaceInStrings(u"ARCHIVE"_s, QDir::toNativeSeparators(exampleArchive(u"archive_basic.csv"_s)));
    QString command = u"\""_s + QDir::toNativeSeparators(qEnvironmentVariable("LIRAS_EXECUTABLE")) + u'"';
    for (const QString &argument : std::as_const(arguments))
        command += u" \""_s + argument + u'"';

    wchar_t system[MAX_PATH] = {};
    QVERIFY(GetSystemDirectoryW(system, MAX_PATH) > 0);
    QProcess shell;
    shell.setProcessEnvironment(withoutDisplay());
    shell.setProgram(QString::fromWCharArray(system) + u"\\cmd.exe"_s);
    // cmd.exe takes the rest of its line as it stands: the quotes must reach it unchanged.
    shell.setNativeArguments(u"/d /s /c \""_s + command + u'"');
    shell.start();
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), exitCode);
    // The program shares cmd.exe's console, and writes in its code page.
    const QString errors = consoleText(shell.readAllStandardError());
    QVERIFY2(error.isEmpty() ? errors.isEmpty() : errors.contains(error), qPrintable(errors));
    if (exitCode == 0)
        QCOMPARE(testfiles::contents(out), m_csv);
}

// Ctrl+Break (the console's signal that reaches a program of a process group of its own; Ctrl+C
// and closing the console take the same way) while the report is being written: the temporary
// file goes, the old report stays as it was, and the program ends with 130, as after SIGINT.
void TestWinCommandLine::breakLeavesNoTemporaryFile()
{
    const writefaults::OldTarget target(u"report.pdf"_s);
    QVERIFY(target.isValid());
    const QString folder = QFileInfo(target.path()).path();
    const QString largeArchive = m_shared.filePath(u"large.csv"_s);
    QVERIFY(testfiles::put(largeArchive, repeatedArchive(m_archive, kLargeArchiveRecords)));

    // The signal goes to a console's programs: the test needs one to share with the program.
    // Wine leaves a program started from Linux a console in name only, which takes no signal.
    if (GetConsoleCP() == 0) {
        FreeConsole();
        AllocConsole();
    }
    if (GetConsoleCP() == 0)
        QSKIP("no console to share with the program, so no Ctrl+Break to send (Wine without a display)");
    QProcess program;
    program.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NEW_PROCESS_GROUP;
    });
    startProgram(program, {u"--pdf"_s, target.path(), largeArchive});
    QVERIFY(program.waitForStarted());
    // The temporary file appears once the archive is loaded and the report built.
    QTRY_COMPARE_WITH_TIMEOUT(writefaults::folderEntries(folder).size(), 2, 60000);
    QVERIFY(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, DWORD(program.processId())));

    Finished run;
    QVERIFY(finish(program, run));
    QCOMPARE(run.exitCode, 130);
    QVERIFY(target.isAlone());
    QCOMPARE(target.bytes(), target.oldBytes());
}

QTEST_GUILESS_MAIN(TestWinCommandLine)
#include "tst_wincommandline.moc"
