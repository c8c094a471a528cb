// "Открыть архив на приборе" in the main window while a drive is slow to answer or never does:
// the window paints and takes input meanwhile, choosing the command again or closing the window
// is safe, what is found loads only between commands, and the program ends with a thread still
// waiting on a dead mount.
#include "app/Unit2.h"
#include "archive/drivediscovery.h"
#include "archive/instrumentsearch.h"
#include "platform/ui/fakeplatform.h"
#include "tests/app/instrumentlook.h"
#include "tests/archive/archivefixtures.h"
#include "tests/support/deadmount.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace fixtures;

namespace {

const QString kNotFound = u"Архивы не найдены! Проверьте подключение прибора!"_s;

// Whether the watched widget painted while the search was looking.
class PaintWatch final : public QObject
{
public:
    PaintWatch(QWidget *widget, const InstrumentSearch *search) : m_search(search)
    {
        widget->installEventFilter(this);
    }
    bool paintedWhileLooking = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_search->isRunning())
            paintedWhileLooking = true;
        return false;
    }

private:
    const InstrumentSearch *m_search;
};

} // namespace

class TestInstrumentLook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowRespondsWhileLooking();
    void chosenAgainWhileLooking();
    void closedWhileLooking();
    void answerWaitsForModalWindow();
    void answerWaitsForCommandUnderWay();
    void programEndsWithThreadOnDeadMount_data();
    void programEndsWithThreadOnDeadMount();

private:
    // Drive 0 or 1, a temporary folder with its trailing separator.
    QString root(int drive) const;
    // A basic archive of that many records on drive 0, and an individual one of one record on 1.
    void placeArchives(int basicRecords);
    const MeasurementModel &rows(const TForm1 &form, TableKind kind) const
    {
        return form.measurementSet(kind).rows();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInstrumentLook::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(u"D"_s));
    QVERIFY(QDir(m_dir->path()).mkpath(u"E"_s));
}

QString TestInstrumentLook::root(int drive) const
{
    return m_dir->filePath(drive == 0 ? u"D"_s : u"E"_s) + QDir::separator();
}

void TestInstrumentLook::placeArchives(int basicRecords)
{
    QList<QStringList> records;
    for (int n = 1; n <= basicRecords; ++n)
        records.append(basicFixed(n));
    QVERIFY(writeFile(root(0) + basicArchivePath(), utf8WithMark(archiveText(basicHeader(), records))));
    QVERIFY(writeFile(root(1) + individualArchivePath(),
                      utf8WithMark(archiveText(individualHeader(), {individualFixed(1)}))));
}

void TestInstrumentLook::windowRespondsWhileLooking()
{
    DeadMount dead;
    if (!dead.unavailable().isEmpty())
        QSKIP(qPrintable(dead.unavailable()));
    placeArchives(2);
    FakePlatform fake;
    // The dead mount first: the look must wait for it until the deadline.
    fake.drives.rootList = {dead.root(), root(0), root(1)};
    TForm1 form(fake.platform());
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    InstrumentSearch *search = instrumentSearchOf(form);
    QSignalSpy finished(search, &InstrumentSearch::finished);
    PaintWatch menuBarPaints(form.menuBar(), search);
    bool menuOpenedWhileLooking = false;
    connect(form.N1, &QMenu::aboutToShow, this, [&] { menuOpenedWhileLooking = search->isRunning(); });

    QElapsedTimer clock;
    clock.start();
    form.N8->trigger();
    QCOMPARE(form.cursor().shape(), Qt::BusyCursor);

    form.menuBar()->update();
    QTRY_VERIFY(menuBarPaints.paintedWhileLooking);
    QTest::mouseClick(form.menuBar(), Qt::LeftButton, {},
                      form.menuBar()->actionGeometry(form.N1->menuAction()).center());
    QTRY_VERIFY(form.N1->isVisible());
    QVERIFY(menuOpenedWhileLooking);
    QTest::keyClick(form.N1, Qt::Key_Escape);
    QTRY_VERIFY(!form.N1->isVisible());

    QVERIFY(finished.wait(int((InstrumentSearch::kDeadline + 5s).count())));
    QVERIFY(clock.elapsed() >= InstrumentSearch::kDeadline.count());
    QCOMPARE(rows(form, TableKind::Basic).rowCount(), 2);
    QCOMPARE(rows(form, TableKind::Individual).rowCount(), 1);
    QCOMPARE(form.activePageIndex(), 1);
    QVERIFY(fake.dialogs.shown.isEmpty());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
}

void TestInstrumentLook::chosenAgainWhileLooking()
{
    FakePlatform fake;
    fake.drives.rootList = {root(0)};
    TForm1 form(fake.platform());
    QSignalSpy finished(instrumentSearchOf(form), &InstrumentSearch::finished);

    // The second choice comes before the first look could answer.
    form.N8->trigger();
    form.N8->trigger();

    QVERIFY(finished.wait(5000));
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(fake.dialogs.messages(), QStringList{kNotFound});
}

void TestInstrumentLook::closedWhileLooking()
{
    placeArchives(1);
    FakePlatform fake;
    fake.drives.rootList = {root(0), root(1)};
    auto form = std::make_unique<TForm1>(fake.platform());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    form->N8->trigger();
    form->close();
    QTest::qWait(200);
    QVERIFY(!instrumentSearchOf(*form)->isRunning());
    QCOMPARE(rows(*form, TableKind::Basic).rowCount(), 0);

    // Gone before its look could answer.
    form->N8->trigger();
    form.reset();
    QTest::qWait(200);
    QVERIFY(fake.dialogs.shown.isEmpty());
}

void TestInstrumentLook::answerWaitsForModalWindow()
{
    placeArchives(1);
    FakePlatform fake;
    fake.drives.rootList = {root(0), root(1)};
    TForm1 form(fake.platform());
    InstrumentSearch *search = instrumentSearchOf(form);
    QDialog box(&form);
    box.setModal(true);
    box.show();
    QCOMPARE(QApplication::activeModalWidget(), &box);

    form.N8->trigger();
    QTest::qWait(300);
    QVERIFY(search->isRunning());
    QCOMPARE(rows(form, TableKind::Basic).rowCount(), 0);

    box.close();
    QTRY_VERIFY(!search->isRunning());
    QCOMPARE(rows(form, TableKind::Basic).rowCount(), 1);
    QCOMPARE(rows(form, TableKind::Individual).rowCount(), 1);
}

void TestInstrumentLook::answerWaitsForCommandUnderWay()
{
    placeArchives(3);
    FakePlatform fake;
    fake.drives.rootList = {root(0), root(1)};
    TForm1 form(fake.platform());
    QVERIFY(lookForInstrument(form));
    QCOMPARE(rows(form, TableKind::Basic).rowCount(), 3);
    InstrumentSearch *search = instrumentSearchOf(form);
    placeArchives(5);

    form.N8->trigger();
    // The drives answer and the look's timer falls due, with no event handled meanwhile.
    QThread::msleep(100);
    // "Отчет" copies the rows of the table shown and lets timers run while it does.
    form.N3->trigger();

    QVERIFY(search->isRunning());
    QTRY_VERIFY(!search->isRunning());
    QCOMPARE(rows(form, TableKind::Basic).rowCount(), 5);
}

void TestInstrumentLook::programEndsWithThreadOnDeadMount_data()
{
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("during the look") << u"during"_s << QStringList{};
    QTest::newRow("after the answer") << u"after"_s << QStringList{kNotFound};
}

void TestInstrumentLook::programEndsWithThreadOnDeadMount()
{
    QFETCH(QString, closed);
    QFETCH(QStringList, boxes);
    // Made first so that it goes last: should the program hang, the mount comes back to life
    // before the program is waited for.
    QProcess program;
    DeadMount dead;
    if (!dead.unavailable().isEmpty())
        QSKIP(qPrintable(dead.unavailable()));
    // LeakSanitizer, in a sanitizer build, stops every thread at the end to look for leaks, and
    // a thread in the kernel's wait on a dead mount never stops: the program runs without that
    // check, which says nothing about how it ends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, sanitizer.isEmpty() ? u"detect_leaks=0"_s : sanitizer + u":detect_leaks=0"_s);
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("LIRAS_LOOKING_WINDOW"), {closed, dead.root()});

    // The mount stays dead all the while: its thread is still in the kernel when main returns.
    QVERIFY2(program.waitForFinished(int((InstrumentSearch::kDeadline + 10s).count())),
             "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(output.split(u'\n', Qt::SkipEmptyParts), boxes);
}

QTEST_MAIN(TestInstrumentLook)
#include "tst_instrumentlook.moc"
