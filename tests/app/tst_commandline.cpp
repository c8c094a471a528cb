// The program's command line as a script meets it: the real executable, with no display.
#include "app/Unit2.h"
#include "platform/ui/fakeplatform.h"
#include "tests/app/programrun.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QAction>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The title line of the report as the CSV holds it: "ЛИРАС-Д7", today's date, in Windows-1251.
QByteArray csvTitleLine()
{
    const QByteArray name("\xCB\xC8\xD0\xC0\xD1-\xC4" "7");
    // The date is today's at the moment this is called, so it matches only a report written on the
    // same day.
    return name + ";;" + QDate::currentDate().toString(u"dd.MM.yyyy"_s).toLatin1() + ";;;\r\n";
}

// What the report file must be after the run.
enum class Output { Pdf, Csv, Absent, OldKept };

} // namespace

// Registers Output as a metatype so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Output)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutDisplay_data();
    void withoutDisplay();
    void exports_data();
    void exports();
    void outputCutShortKeepsTheOldFile();
    void csvIsTheWindows_data();
    void csvIsTheWindows();

private:
    // Lives for the whole test case; initTestCase puts into it the two files that are not valid
    // archives, which the exports rows use.
    QTemporaryDir m_dir;
    QString m_notArchive;
    QString m_damaged;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_notArchive = m_dir.filePath(u"notes.csv"_s);
    // A CSV file that is not an archive: loading it must end with exit code 2.
    QVERIFY(testfiles::put(m_notArchive, "Notes;not an archive\r\nline;two\r\n"));
    // The third record cut after its tenth field: the archive loads, with one damaged record.
    QList<QByteArray> lines = testfiles::contents(exampleArchive(u"archive_basic.csv"_s)).split('\n');
    QVERIFY(lines.size() > 5);
    // lines[4] is the fifth line of the file, hence "строка 5" in the row below. Cutting the
    // fields drops the line's '\r', so it is added back to keep the CRLF ending.
    lines[4] = lines[4].split(';').mid(0, 10).join(';') + '\r';
    m_damaged = m_dir.filePath(u"damaged.csv"_s);
    QVERIFY(testfiles::put(m_damaged, lines.join('\n')));
}

void TestCommandLine::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outputHas");
    QTest::addColumn<QStringList>("errorHas");

    // The newline in the expected text requires the version to end its line.
    const QString version = u"ЛИРАС-Д7 "_s + QStringLiteral(LIRAS_VERSION) + u'\n';
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << QStringList{version}
                             << QStringList{};
    QTest::newRow("version, short") << QStringList{u"-v"_s} << 0 << QStringList{version}
                                    << QStringList{};
    // A file name beside an option that ends the program changes nothing.
    QTest::newRow("version with a file") << QStringList{u"archive.csv"_s, u"--version"_s} << 0
                                         << QStringList{version} << QStringList{};
    const QStringList helpTexts{u"Использование:"_s, u"Программа для передачи данных с прибора ЛИРАС-Д7."_s,
                                u"--version"_s, u"Показать версию программы и выйти."_s,
                                u"--help"_s, u"Показать эту справку и выйти."_s,
                                u"--pdf <файл>"_s, u"--csv <файл>"_s,
                                u"liras-d7 archive_basic.csv archive_individual.csv\n"_s,
                                u"liras-d7 --pdf отчет.pdf archive_basic.csv\n"_s,
                                u"liras-d7 --csv отчет.csv archive_individual.csv\n"_s,
                                u"\nКоды завершения:\n"_s, u"  3  файл отчета не записан\n"_s,
                                u"  5  недостаточно памяти\n"_s, u"  128 + номер сигнала"_s};
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << helpTexts << QStringList{};
    QTest::newRow("help, short") << QStringList{u"-h"_s} << 0 << helpTexts << QStringList{};
    // An unknown option ends with 1 and writes only to standard error; the check at the end of
    // withoutDisplay then requires standard output to be empty.
    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s} << 1 << QStringList{}
        << QStringList{u"Неизвестный параметр «bogus»."_s, u"Справка: liras-d7 --help"_s};
}

void TestCommandLine::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outputHas);
    QFETCH(QStringList, errorHas);

    Finished run;
    // runProgram returns false on a crash or a hang, which fails the row at once.
    QVERIFY(runProgram(arguments, run));
    QCOMPARE(run.exitCode, exitCode);
    // Standard output is kept as bytes, so it is decoded here, as standard error already was in
    // finish.
    for (const QString &text : outputHas)
        QVERIFY2(programText(run.output).contains(text), run.output.constData());
    for (const QString &text : errorHas)
        QVERIFY2(run.errors.contains(text), qPrintable(run.errors));
    if (exitCode != 0)
        QVERIFY(run.output.isEmpty());
}

// OUT and ARCHIVE in the arguments stand for the report file and the archive of the row.
void TestCommandLine::exports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("outExists"); // an old report is there before the run
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // what standard error holds; empty: nothing
    QTest::addColumn<Output>("output");

    const QString basic = exampleArchive(u"archive_basic.csv"_s);
    const QString individual = exampleArchive(u"archive_individual.csv"_s);
    const QStringList pdf{u"--pdf"_s, u"OUT"_s, u"ARCHIVE"_s};
    const QStringList csv{u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s};
    const QString readFailed = u"Ошибка чтения файла!\n"_s;
    const QString notArchive = u"Файл не является архивом!\n"_s;

    // The exit codes the rows expect: 0 for a written report, even with damaged records; 2 when
    // the archive can't be read or isn't an archive; 3 when the report can't be saved; 1 for a
    // wrong command line, with the help hint.
    QTest::newRow("pdf, basic") << pdf << basic << false << 0 << QString() << Output::Pdf;
    QTest::newRow("pdf, individual") << pdf << individual << false << 0 << QString() << Output::Pdf;
    QTest::newRow("csv, basic") << csv << basic << false << 0 << QString() << Output::Csv;
    QTest::newRow("csv, individual") << csv << individual << false << 0 << QString() << Output::Csv;
    // The archive may come before the option.
    QTest::newRow("csv, archive first") << QStringList{u"ARCHIVE"_s, u"--csv"_s, u"OUT"_s} << basic << false << 0
                                        << QString() << Output::Csv;
    // An old report is overwritten when the run succeeds.
    QTest::newRow("old csv replaced") << csv << basic << true << 0 << QString() << Output::Csv;
    QTest::newRow("old pdf replaced") << pdf << individual << true << 0 << QString() << Output::Pdf;
    QTest::newRow("damaged records still export")
        << csv << m_damaged << false << 0 << u"Повреждённых записей в архиве: 1 (строка 5).\n"_s << Output::Csv;
    QTest::newRow("not an archive") << pdf << m_notArchive << false << 2 << notArchive << Output::Absent;
    // A failed load leaves an old report untouched.
    QTest::newRow("not an archive, old file") << csv << m_notArchive << true << 2 << notArchive << Output::OldKept;
    QTest::newRow("missing archive") << csv << m_dir.filePath(u"missing.csv"_s) << false << 2 << readFailed
                                     << Output::Absent;
    QTest::newRow("archive is a folder") << pdf << m_dir.path() << false << 2 << readFailed << Output::Absent;
    // The archive loads but the report has nowhere to go: exit 3 and no file.
    QTest::newRow("output in a missing folder")
        << QStringList{u"--csv"_s, m_dir.filePath(u"no/such/folder/report.csv"_s), u"ARCHIVE"_s} << basic << false
        << 3 << u"Ошибка сохранения файла!\n"_s << Output::Absent;
    QTest::newRow("output is a folder") << QStringList{u"--pdf"_s, m_dir.path(), u"ARCHIVE"_s} << basic << false
                                        << 3 << u"Ошибка сохранения файла!\n"_s << Output::Absent;

    const QString help = u"Справка: liras-d7 --help"_s;
    // Each usage error below ends with 1 and the help hint, and no report file appears.
    QTest::newRow("pdf without archive") << QStringList{u"--pdf"_s, u"OUT"_s} << basic << false << 1 << help
                                         << Output::Absent;
    QTest::newRow("pdf without file names") << QStringList{u"--pdf"_s} << basic << false << 1 << help
                                            << Output::Absent;
    QTest::newRow("two archives") << QStringList{u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s, individual} << basic << false
                                  << 1 << help << Output::Absent;
    QTest::newRow("pdf and csv") << QStringList{u"--pdf"_s, u"OUT"_s, u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s} << basic
                                 << false << 1 << help << Output::Absent;
    QTest::newRow("two outputs") << QStringList{u"--csv"_s, u"OUT"_s, u"--csv"_s, u"OUT"_s, u"ARCHIVE"_s} << basic
                                 << false << 1 << help << Output::Absent;
}

void TestCommandLine::exports()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, archive);
    QFETCH(bool, outExists);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(Output, output);

    // A fresh folder for each row, so the final count of entries sees only this run's files.
    const QTemporaryDir outDir;
    const QString out = outDir.filePath(u"report.out"_s);
    const QByteArray old = "old report\r\n";
    if (outExists)
        QVERIFY(testfiles::put(out, old));
    // The placeholders are replaced inside every argument, so rows that name a real path keep it.
    arguments.replaceInStrings(u"OUT"_s, out);
    arguments.replaceInStrings(u"ARCHIVE"_s, archive);

    Finished run;
    QVERIFY(runProgram(arguments, run));
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected error means standard error must be empty too; otherwise it only has to
    // contain the text.
    QVERIFY2(error.isEmpty() ? run.errors.isEmpty() : run.errors.contains(error), qPrintable(run.errors));
    QVERIFY(run.output.isEmpty());

    const QByteArray written = testfiles::contents(out);
    switch (output) {
    case Output::Pdf:
        // Only the PDF's header and end marker are checked, not its pages.
        QVERIFY(written.startsWith("%PDF-1.7\n"));
        QVERIFY(written.endsWith("%%EOF\n"));
        break;
    case Output::Csv:
        // A CSV is checked by its title line; on failure the first 40 bytes are printed in hex.
        QVERIFY2(written.startsWith(csvTitleLine()), written.left(40).toHex(' ').constData());
        break;
    case Output::Absent:
        // Absent also rules out a partly written file left behind.
        QVERIFY(!QFile::exists(out));
        break;
    case Output::OldKept:
        QCOMPARE(written, old);
        break;
    }
    // Nothing but the report: no temporary file left beside it.
    QVERIFY(outDir.isValid());
    // At most one entry: the report itself, or nothing when no report was to be written.
    QVERIFY(writefaults::folderEntries(outDir.path()).size() <= 1);
}

// A medium that fills up half-way: the program ends with 3 and the old report is as it was,
// with no temporary file left beside it. The file size limit is inherited by the program.
void TestCommandLine::outputCutShortKeepsTheOldFile()
{
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const writefaults::OldTarget target(u"report.pdf"_s);
    QVERIFY(target.isValid());
    Finished run;
    bool finished = false;
    QVERIFY(writefaults::runUnderLimit(2000, [&] {
        // The result of the run is kept in finished, since the check around it covers only
        // runUnderLimit itself.
        finished = runProgram({u"--pdf"_s, target.path(), exampleArchive(u"archive_basic.csv"_s)}, run);
    }));
    QVERIFY(finished);
    // The program still reaches its end, but reports the failed save with 3 and one line on
    // standard error.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.errors, u"Ошибка сохранения файла!\n"_s);
    QCOMPARE(target.bytes(), target.oldBytes());
    QVERIFY(target.isAlone());
}

void TestCommandLine::csvIsTheWindows_data()
{
    QTest::addColumn<QString>("archive");
    QTest::newRow("basic") << u"archive_basic.csv"_s;
    QTest::newRow("individual") << u"archive_individual.csv"_s;
}

// The same archive on the same day: "CSV" of the main window, opened through "&Открыть
// файл...", and --csv write the same bytes.
void TestCommandLine::csvIsTheWindows()
{
    QFETCH(QString, archive);
    const QTemporaryDir dir;
    const QString fromWindow = dir.filePath(u"window.csv"_s);
    const QString fromCommandLine = dir.filePath(u"command-line.csv"_s);

    // The fake answers each file dialog from its queue, so each answer is queued before the
    // command that opens the dialog.
    FakePlatform fake;
    TForm1 form(fake.platform());
    fake.dialogs.fileAnswers.enqueue(exampleArchive(archive));
    form.FileOpen1->trigger();
    fake.dialogs.fileAnswers.enqueue(fromWindow);
    form.CSV1->trigger();
    // No message box was shown at all: the load and the save both went through.
    QCOMPARE(fake.dialogs.messages(), QStringList());

    Finished run;
    // The command line runs after the window's save, on the same day, as the comparison needs.
    QVERIFY(runProgram({u"--csv"_s, fromCommandLine, exampleArchive(archive)}, run));
    QCOMPARE(run.exitCode, 0);
    const QByteArray windowBytes = testfiles::contents(fromWindow);
    // The title check stops two equally wrong files from passing as the same bytes.
    QVERIFY(windowBytes.startsWith(csvTitleLine()));
    QCOMPARE(testfiles::contents(fromCommandLine), windowBytes);
}

// Generates main, which runs the private slots of the class in the order they are declared.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
