// An export whose worker thread fails, in the compression of a page's content or in the writing
// of a page: the command line ends with its code for the error, the window shows the default
// error box, and either way an old report stays as it was and no temporary file is left.
#include "app/Unit2.h"
#include "app/archiveexport.h"
#include "app/lirasapplication.h"
#include "platform/ui/fakeplatform.h"
#include "report/workerfaults.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using workerfaults::Step;

// What fails, where, and how.
struct Fault
{
    Step step = Step::Compression;
    int at = 0;            // the step of that kind that fails, from 1; 0: none
    bool outOfMemory = true; // std::bad_alloc, else another exception
};

Fault g_fault;
std::atomic<int> g_steps{0};

void injected(Step step)
{
    if (step != g_fault.step || g_steps.fetch_add(1) + 1 != g_fault.at)
        return;
    if (g_fault.outOfMemory)
        throw std::bad_alloc();
    throw std::runtime_error("injected fault");
}

// While alive, the fault's step fails once; counts the steps of its kind all the same, so a
// fault at 0 counts a whole export.
class InjectedFault
{
public:
    explicit InjectedFault(const Fault &fault)
    {
        g_fault = fault;
        g_steps = 0;
        workerfaults::install(&injected);
    }
    ~InjectedFault() { workerfaults::install(nullptr); }
    InjectedFault(const InjectedFault &) = delete;
    InjectedFault &operator=(const InjectedFault &) = delete;

    int steps() const { return g_steps.load(); }
    // False when the export ended before the step came: the test would prove nothing.
    bool fired() const { return g_fault.at > 0 && steps() >= g_fault.at; }
};

// The individual example (UTF-8, read alike under any locale) with its records repeated, so
// that the report has many pages and both threads of an export are busy.
QByteArray manyPagesArchive()
{
    const QByteArray example = testfiles::contents(qEnvironmentVariable("LIRAS_SOURCE_DIR")
                                                   + u"/examples/instrument/ARCHIVE/archive_individual.csv"_s);
    const qsizetype secondLineEnd = example.indexOf('\n', example.indexOf('\n') + 1);
    if (secondLineEnd < 0)
        return {};
    QByteArray archive = example.left(secondLineEnd + 1);
    for (int copy = 0; copy < 40; ++copy)
        archive += example.mid(secondLineEnd + 1);
    return archive;
}

// A step that comes late: the last one of its kind (-1) or the one before it.
int stepAt(int at, int stepsOfAWholeExport)
{
    return at >= 0 ? at : stepsOfAWholeExport + 1 + at;
}

} // namespace

Q_DECLARE_METATYPE(ExportFormat)
Q_DECLARE_METATYPE(ExitCode)
Q_DECLARE_METATYPE(workerfaults::Step)

class TestExportFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void window_data();
    void window();

private:
    // The number of steps of the kind in a whole export of the archive that nothing disturbs.
    int wholeExportSteps(ExportFormat format, Step step);

    QTemporaryDir m_dir;
    QString m_archive;
};

void TestExportFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_archive = m_dir.filePath(u"archive_individual.csv"_s);
    const QByteArray archive = manyPagesArchive();
    QVERIFY(!archive.isEmpty());
    QVERIFY(testfiles::put(m_archive, archive));
}

int TestExportFaults::wholeExportSteps(ExportFormat format, Step step)
{
    QTemporaryDir out;
    const InjectedFault counting({step, 0, true});
    if (exportArchive(format, out.filePath(u"whole"_s), m_archive) != ExitCode::Done)
        return 0;
    return counting.steps();
}

void TestExportFaults::commandLine_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("at"); // from 1, or from the end: -1 the last
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<bool>("oldReport");
    QTest::addColumn<ExitCode>("exitCode");

    const auto pdf = ExportFormat::Pdf;
    const auto csv = ExportFormat::Csv;
    const auto memory = ExitCode::OutOfMemory;
    const auto internal = ExitCode::InternalError;
    QTest::newRow("pdf, first compression, memory") << pdf << Step::Compression << 1 << true << true << memory;
    QTest::newRow("pdf, 20th compression, memory, new file") << pdf << Step::Compression << 20 << true << false << memory;
    QTest::newRow("pdf, 20th compression, other error") << pdf << Step::Compression << 20 << false << true << internal;
    // The last streams are compressed while the file is finished, after the page writer ended.
    QTest::newRow("pdf, last compression, memory") << pdf << Step::Compression << -1 << true << true << memory;
    QTest::newRow("pdf, first page written, memory") << pdf << Step::PageWrite << 1 << true << true << memory;
    QTest::newRow("pdf, 30th page written, other error") << pdf << Step::PageWrite << 30 << false << true << internal;
    QTest::newRow("pdf, last page written, memory, new file") << pdf << Step::PageWrite << -1 << true << false << memory;
    QTest::newRow("csv, first page written, memory") << csv << Step::PageWrite << 1 << true << true << memory;
    QTest::newRow("csv, 30th page written, other error, new file") << csv << Step::PageWrite << 30 << false << false << internal;
    QTest::newRow("csv, last page written, other error") << csv << Step::PageWrite << -1 << false << true << internal;
}

void TestExportFaults::commandLine()
{
    QFETCH(ExportFormat, format);
    QFETCH(Step, step);
    QFETCH(int, at);
    QFETCH(bool, outOfMemory);
    QFETCH(bool, oldReport);
    QFETCH(ExitCode, exitCode);

    const int whole = wholeExportSteps(format, step);
    QVERIFY2(whole >= 30, "the archive gives too few pages for the table's steps");
    const writefaults::OldTarget target(u"report.out"_s);
    QVERIFY(target.isValid());
    QTemporaryDir newFolder;
    const QString outFile = oldReport ? target.path() : newFolder.filePath(u"report.out"_s);

    const InjectedFault fault({step, stepAt(at, whole), outOfMemory});
    QCOMPARE(exportArchive(format, outFile, m_archive), exitCode);
    QVERIFY(fault.fired());
    if (oldReport) {
        QCOMPARE(target.bytes(), target.oldBytes());
        QVERIFY(target.isAlone());
    } else {
        QCOMPARE(writefaults::folderEntries(newFolder.path()), QStringList());
    }
}

void TestExportFaults::window_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<QString>("errorBox");

    const QString memory = u"Недостаточно памяти."_s;
    const QString other = u"injected fault."_s;
    QTest::newRow("PDF, compression, memory") << u"PDF1"_s << Step::Compression << true << memory;
    QTest::newRow("PDF, compression, other error") << u"PDF1"_s << Step::Compression << false << other;
    QTest::newRow("PDF, page written, memory") << u"PDF1"_s << Step::PageWrite << true << memory;
    QTest::newRow("CSV, page written, memory") << u"CSV1"_s << Step::PageWrite << true << memory;
    QTest::newRow("CSV, page written, other error") << u"CSV1"_s << Step::PageWrite << false << other;
}

void TestExportFaults::window()
{
    QFETCH(QString, command);
    QFETCH(Step, step);
    QFETCH(bool, outOfMemory);
    QFETCH(QString, errorBox);

    const writefaults::OldTarget target(u"report.out"_s);
    QVERIFY(target.isValid());
    FakePlatform fake;
    qobject_cast<LirasApplication *>(qApp)->setDialogs(&fake.dialogs);
    TForm1 form(fake.platform());
    fake.dialogs.fileAnswers.enqueue(m_archive);
    form.FileOpen1->trigger();
    fake.dialogs.fileAnswers.enqueue(target.path());
    fake.dialogs.confirmAnswers.enqueue(true);

    const InjectedFault fault({step, 3, outOfMemory});
    form.findChild<QAction *>(command)->trigger();
    QVERIFY(fault.fired());
    QCOMPARE(fake.dialogs.errors(), QStringList{errorBox});
    QCOMPARE(fake.dialogs.messages(), QStringList());
    QCOMPARE(target.bytes(), target.oldBytes());
    QVERIFY(target.isAlone());
    // The program goes on: the same command without a fault replaces the report.
    workerfaults::install(nullptr);
    fake.dialogs.fileAnswers.enqueue(target.path());
    fake.dialogs.confirmAnswers.enqueue(true);
    form.findChild<QAction *>(command)->trigger();
    QVERIFY(target.bytes() != target.oldBytes());
    QVERIFY(target.isAlone());
    qobject_cast<LirasApplication *>(qApp)->setDialogs(nullptr);
}

int main(int argc, char **argv)
{
    // The application object of the program, whose default error box the window's errors reach.
    LirasApplication application(argc, argv);
    TestExportFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportfaults.moc"
