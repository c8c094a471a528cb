/*
 * Tests drive discovery at two levels: FindOnDrives, a pure choice over per-root presence answers,
 * and InstrumentSearch, which lists the roots from a FakeSystem's drive list, looks on each and
 * emits finished with the archive paths it chose. Each test gets a fresh temporary directory with
 * folders D, E and S, and only D and E listed as roots; a test that needs a root that never
 * answers inserts S and holds it through a StallingFileTest, which cleanup releases and drains.
 * placeEntries and pathsOf share one "<drive>:<kind>" notation, so the files laid out and the
 * expected answer are written alike. Timed tests compare elapsed time with the search deadline to
 * tell an answer given at once from one given only when the deadline passed.
 */
#include "archive/drivediscovery.h"
#include "archive/instrumentsearch.h"
#include "archivefixtures.h"
#include "platform/fakesystem.h"
#ifdef Q_OS_LINUX
#include "platform/os/driveroots_linux.h"
#endif
#include "tests/support/deadmount.h"
#include "tests/support/stallingfiletest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace fixtures;

// Two fake drives, D and E, each a temporary folder listed with its trailing separator; a
// third, S, never answers where a test holds it.
class TestDriveDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findOnDrives_data();
    void findOnDrives();
    void listLogicalDrives();
    void instrumentSearch_data();
    void instrumentSearch();
    void searchListsDrivesAfresh();
    void silentDrive_data();
    void silentDrive();
    void chosenAgainWhileLooking();
    void answerWaitsUntilReady();
    void deadMountPassedOver();
    void deadMountInTheRealMountTable();

private:
    QString root(int drive) const;
    QString silentRoot() const { return m_dir->filePath(u"S"_s) + QDir::separator(); }
    // Entries "<drive>:<kind>" place the basic ("b") or individual ("i") file on drive 0,
    // 1 or S (the silent one); "<drive>:B" puts a folder named like the basic file there.
    bool placeEntries(const QStringList &entries);
    // The paths named "<drive>:<kind>" in a list of entries.
    QStringList pathsOf(const QStringList &entries) const;
    // The search's answer, or nullopt when none came within the time.
    static std::optional<QStringList> awaitAnswer(InstrumentSearch &search, std::chrono::milliseconds within);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<StallingFileTest> m_stalling;
    FakeSystem m_fakes;
};

// Runs before every test function, so each starts with empty drives; S exists on disk but is not a
// root until a test inserts it into the list.
void TestDriveDiscovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const QString &drive : {u"D"_s, u"E"_s, u"S"_s})
        QDir(m_dir->path()).mkdir(drive);
    m_fakes.drives.rootList = {root(0), root(1)};
}

void TestDriveDiscovery::cleanup()
{
    // A held silent drive must be released and its pending look finished before the next init
    // replaces the temporary directory; a failed drain fails the test that held it.
    if (m_stalling) {
        QVERIFY(m_stalling->letGoAndDrain());
        m_stalling.reset();
    }
}

QString TestDriveDiscovery::root(int drive) const
{
    // Drive 0 is D and any other number gives E.
    return m_dir->filePath(drive == 0 ? u"D"_s : u"E"_s) + QDir::separator();
}

bool TestDriveDiscovery::placeEntries(const QStringList &entries)
{
    for (const QString &entry : entries) {
        // The drive is the entry's first character and the kind its third, so the separator in
        // between is never read; "1:i" writes "x" to the individual archive path under E.
        const QString drive = entry.at(0) == u'S' ? silentRoot() : root(entry.at(0).digitValue());
        const QChar what = entry.at(2);
        if (what == u'B') {
            // A folder created at the basic file's path, so the search has to tell a folder from a
            // file. The first failure stops the loop and returns false.
            if (!QDir().mkpath(drive + basicArchivePath()))
                return false;
        } else if (!writeFile(drive + (what == u'b' ? basicArchivePath() : individualArchivePath()), "x")) {
            return false;
        }
    }
    return true;
}

QStringList TestDriveDiscovery::pathsOf(const QStringList &entries) const
{
    QStringList paths;
    for (const QString &entry : entries) {
        const QString drive = entry.at(0) == u'S' ? silentRoot() : root(entry.at(0).digitValue());
        // Any kind other than 'b' maps to the individual path, so a 'B' entry here would name the
        // individual file; expected lists use only 'b' and 'i'.
        paths.append(drive + (entry.at(2) == u'b' ? basicArchivePath() : individualArchivePath()));
    }
    return paths;
}

std::optional<QStringList> TestDriveDiscovery::awaitAnswer(InstrumentSearch &search,
                                                           std::chrono::milliseconds within)
{
    QSignalSpy finished(&search, &InstrumentSearch::finished);
    // A timeout and more than one finished signal by the time the wait ends both count as no
    // answer; otherwise the answer is the signal's first argument.
    if (!finished.wait(int(within.count())) || finished.size() != 1)
        return std::nullopt;
    return finished.at(0).at(0).toStringList();
}

void TestDriveDiscovery::findOnDrives_data()
{
    // One letter per root: 'P' holds the file, 'A' does not, '?' has not answered; a root
    // past the answers given has not answered either.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("rootCount");
    QTest::addColumn<bool>("deadlinePassed");
    QTest::addColumn<int>("chosen"); // root index; -1 none holds it; -2 no choice yet

    QTest::newRow("first holder wins") << u"PP"_s << 2 << false << 0;
    QTest::newRow("after a root without it") << u"AP"_s << 2 << false << 1;
    // Root 0 has not answered, so root 1 cannot be chosen yet: root 0 may still turn out to hold
    // the file and it comes first.
    QTest::newRow("silent root before the holder: no choice yet") << u"?P"_s << 2 << false << -2;
    // Once the deadline has passed, the unanswered root counts as without, and the choice falls on
    // root 1.
    QTest::newRow("silent root before the holder at the deadline") << u"?P"_s << 2 << true << 1;
    QTest::newRow("silent root after the holder") << u"P?"_s << 2 << false << 0;
    QTest::newRow("none holds it") << u"AA"_s << 2 << false << -1;
    QTest::newRow("none known to hold it yet") << u"A?A"_s << 3 << false << -2;
    QTest::newRow("silent at the deadline counts as without") << u"A?A"_s << 3 << true << -1;
    // One answer for two roots: the second root counts as not answered, so there is no choice yet.
    QTest::newRow("answers missing for the last root") << u"A"_s << 2 << false << -2;
    // No roots at all gives "none holds it" (an empty path) at once, not "no choice yet".
    QTest::newRow("no roots") << QString() << 0 << false << -1;
}

void TestDriveDiscovery::findOnDrives()
{
    QFETCH(QString, answers);
    QFETCH(int, rootCount);
    QFETCH(bool, deadlinePassed);
    QFETCH(int, chosen);
    QStringList roots;
    // Made-up roots "/r0/", "/r1/", ...; only the chosen path is compared, so nothing on disk is
    // touched.
    for (int i = 0; i < rootCount; ++i)
        roots.append(u"/r%1/"_s.arg(i));
    QList<PresenceProbe::Answer> given;
    for (const QChar letter : std::as_const(answers)) {
        given.append(letter == u'P'   ? PresenceProbe::Answer::Present
                     : letter == u'A' ? PresenceProbe::Answer::Absent
                                      : PresenceProbe::Answer::Pending);
    }

    const std::optional<QString> choice = FindOnDrives(basicArchivePath(), roots, given, deadlinePassed);

    if (chosen == -2) {
        QVERIFY(!choice);
    } else {
        QVERIFY(choice);
        // "None holds it" is an engaged optional with an empty string, kept apart from nullopt,
        // which means the choice must still wait.
        QCOMPARE(*choice, chosen < 0 ? QString() : roots[chosen] + basicArchivePath());
    }
}

void TestDriveDiscovery::listLogicalDrives()
{
    // The list starts with a stale entry to show that ListLogicalDrives replaces its contents
    // rather than appending to them.
    QStringList list{u"stale"_s};
    ListLogicalDrives(list, m_fakes.drives);
    QCOMPARE(list, (QStringList{root(0), root(1)}));

    // An emptied root list must leave the output list empty as well.
    m_fakes.drives.rootList.clear();
    ListLogicalDrives(list, m_fakes.drives);
    QVERIFY(list.isEmpty());
    // Both archive paths are relative, joined with the platform separator, so root plus path names
    // the file on that drive.
    QCOMPARE(basicArchivePath(), u"ARCHIVE"_s + QDir::separator() + u"archive_basic.csv"_s);
    QCOMPARE(individualArchivePath(),
             u"ARCHIVE"_s + QDir::separator() + u"archive_individual.csv"_s);
}

void TestDriveDiscovery::instrumentSearch_data()
{
    // Entries as in placeEntries; the expected list names "<drive>:<kind>" in load order.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("both, basic first")
            << QStringList{u"0:i"_s, u"1:b"_s} << QStringList{u"1:b"_s, u"0:i"_s};
    // Each kind is taken from the first drive that holds it, so E's copies are passed over.
    QTest::newRow("both on both drives, first wins")
            << QStringList{u"0:b"_s, u"0:i"_s, u"1:b"_s, u"1:i"_s} << QStringList{u"0:b"_s, u"0:i"_s};
    QTest::newRow("only the individual one")
            << QStringList{u"1:i"_s} << QStringList{u"1:i"_s};
    // E's basic file is placed before D's, yet D wins: the order comes from the root list, not
    // from when the files were made.
    QTest::newRow("first drive wins") << QStringList{u"1:b"_s, u"0:b"_s, u"1:i"_s}
                                      << QStringList{u"0:b"_s, u"1:i"_s};
    // A folder at the basic path on D does not count, so the basic file comes from E.
    QTest::newRow("folder named like the file is skipped")
            << QStringList{u"0:B"_s, u"1:b"_s} << QStringList{u"1:b"_s};
    QTest::newRow("folder only") << QStringList{u"0:B"_s} << QStringList{};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestDriveDiscovery::instrumentSearch()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    QVERIFY(placeEntries(entries));
    InstrumentSearch search(m_fakes.drives);

    QVERIFY(search.start());
    // The search is running right after start and no longer once its answer has been awaited.
    QVERIFY(search.isRunning());

    QCOMPARE(awaitAnswer(search, 5s), pathsOf(expected));
    QVERIFY(!search.isRunning());
}

void TestDriveDiscovery::searchListsDrivesAfresh()
{
    // One search object started three times: each start lists the drives again and looks anew, so
    // a file added or a root list emptied between starts shows in the next answer.
    InstrumentSearch search(m_fakes.drives);
    QVERIFY(placeEntries({u"1:b"_s}));
    QVERIFY(search.start());
    QCOMPARE(awaitAnswer(search, 5s), pathsOf({u"1:b"_s}));

    // A newer archive appears on the first drive; then the enumeration fails.
    QVERIFY(placeEntries({u"0:b"_s}));
    // D now holds a basic file too and comes first in the list, so it displaces E's.
    QVERIFY(search.start());
    QCOMPARE(awaitAnswer(search, 5s), pathsOf({u"0:b"_s}));
    m_fakes.drives.rootList.clear();
    QVERIFY(search.start());
    // With no roots the search still answers, with an empty list.
    QCOMPARE(awaitAnswer(search, 5s), QStringList());
}

void TestDriveDiscovery::silentDrive_data()
{
    QTest::addColumn<int>("silentAt"); // where S stands among D and E
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("waitsForDeadline");

    // S comes first, so D's and E's files cannot be chosen until the deadline turns S's silence
    // into "without"; S's own copies are never used.
    QTest::newRow("silent first: passed over at the deadline")
            << 0 << QStringList{u"S:b"_s, u"S:i"_s, u"0:b"_s, u"1:i"_s} << QStringList{u"0:b"_s, u"1:i"_s}
            << true;
    QTest::newRow("silent between: what comes before it counts at once")
            << 1 << QStringList{u"0:b"_s, u"0:i"_s, u"S:b"_s} << QStringList{u"0:b"_s, u"0:i"_s} << false;
    // The individual file is only on E, after S, so that choice waits for the deadline.
    QTest::newRow("silent between: a later copy waits for the deadline")
            << 1 << QStringList{u"0:b"_s, u"1:i"_s} << QStringList{u"0:b"_s, u"1:i"_s} << true;
    // S is last and E and D already hold the two kinds before it, so nothing waits on S.
    QTest::newRow("silent last, both found before it")
            << 2 << QStringList{u"1:b"_s, u"0:i"_s} << QStringList{u"1:b"_s, u"0:i"_s} << false;
    // Only S holds the files, so the answer after the deadline is an empty list.
    QTest::newRow("only the silent drive has them")
            << 0 << QStringList{u"S:b"_s, u"S:i"_s} << QStringList{} << true;
}

void TestDriveDiscovery::silentDrive()
{
    QFETCH(int, silentAt);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    QFETCH(bool, waitsForDeadline);
    QVERIFY(placeEntries(entries));
    // silentAt is an index into the list of D and E: 0 puts S before D, 1 between them and 2 after
    // E.
    m_fakes.drives.rootList.insert(silentAt, silentRoot());
    // Every look at S's root is held by the StallingFileTest, which is passed to the search, so S
    // does not answer while held.
    m_stalling.emplace(QStringList{silentRoot()});
    // Where the answer must not wait for the deadline, the deadline is far beyond the wait.
    const std::chrono::milliseconds deadline = waitsForDeadline ? 300ms : 10min;
    InstrumentSearch search(m_fakes.drives, nullptr, deadline, *m_stalling);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.start());
    // The wait of 10s is far beyond the 300ms deadline, so an answer that depends on the deadline
    // still arrives.
    QCOMPARE(awaitAnswer(search, 10s), pathsOf(expected));

    if (waitsForDeadline)
        QVERIFY(clock.elapsed() >= deadline.count());
    // The silent drive was asked and has still not answered.
    QTRY_COMPARE(m_stalling->waiting(), 1);
}

void TestDriveDiscovery::chosenAgainWhileLooking()
{
    QVERIFY(placeEntries({u"1:b"_s}));
    // S is the first root and the file is on E, so the answer cannot come before S answers.
    m_fakes.drives.rootList.prepend(silentRoot());
    m_stalling.emplace(QStringList{silentRoot()});
    // A ten-minute deadline keeps the deadline from ending the wait; only letGo does.
    InstrumentSearch search(m_fakes.drives, nullptr, 10min, *m_stalling);
    QSignalSpy finished(&search, &InstrumentSearch::finished);

    QVERIFY(search.start());
    // A second start while the first search still waits on S is refused.
    QVERIFY(!search.start());
    QTRY_COMPARE(m_stalling->waiting(), 1);
    // The drive answers at last: one look, one answer.
    m_stalling->letGo();
    QVERIFY(finished.wait(5000));
    // Waits a little longer after the first signal, so that a second, late finished would be
    // counted.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toStringList(), pathsOf({u"1:b"_s}));
}

void TestDriveDiscovery::answerWaitsUntilReady()
{
    QVERIFY(placeEntries({u"0:i"_s}));
    // The ready check reads this flag by reference; it is declared before the search, so it
    // outlives it.
    bool ready = false;
    InstrumentSearch search(m_fakes.drives);
    search.setReadyCheck([&ready] { return ready; });
    QSignalSpy finished(&search, &InstrumentSearch::finished);

    QVERIFY(search.start());
    // While the check returns false, no answer comes within 300ms, the search stays running and a
    // new start is refused.
    QVERIFY(!finished.wait(300));
    QVERIFY(search.isRunning());
    QVERIFY(!search.start());

    ready = true;
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toStringList(), pathsOf({u"0:i"_s}));
}

void TestDriveDiscovery::deadMountPassedOver()
{
    DeadMount dead;
    // A non-empty unavailable() text tells why the dead mount could not be set up, and the test is
    // skipped with it.
    if (!dead.unavailable().isEmpty())
        QSKIP(qPrintable(dead.unavailable()));
    QVERIFY(placeEntries({u"0:b"_s, u"1:i"_s}));
    // The dead mount is the first root, so D's and E's files can only be chosen once the default
    // deadline passes.
    m_fakes.drives.rootList.prepend(dead.root());
    InstrumentSearch search(m_fakes.drives);
    // Events keep coming while the dead mount keeps its thread.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // Ticks every 20ms; at least 10 must fire during the search, showing that the event loop keeps
    // running.
    ticker.start(20ms);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(search.start());
    QCOMPARE(awaitAnswer(search, InstrumentSearch::kDeadline + 5s), pathsOf({u"0:b"_s, u"1:i"_s}));

    // The answer cannot come before kDeadline, since the dead root comes before the holders.
    QVERIFY(clock.elapsed() >= InstrumentSearch::kDeadline.count());
    QVERIFY2(ticks >= 10, qPrintable(u"%1 ticks"_s.arg(ticks)));
}

void TestDriveDiscovery::deadMountInTheRealMountTable()
{
    DeadMount dead;
    if (!dead.unavailable().isEmpty())
        QSKIP(qPrintable(dead.unavailable()));
#ifdef Q_OS_LINUX
    // On Linux the real drive-roots source must list the dead mount; elsewhere nothing runs after
    // the skip check.
    const LinuxDriveRoots drives;
    QVERIFY(drives.roots().contains(dead.root()));
    InstrumentSearch search(drives);

    QVERIFY(search.start());
    // Only that an answer comes in time is checked, not what it holds, since the real roots are
    // not under the test's control.
    QVERIFY(awaitAnswer(search, InstrumentSearch::kDeadline + 5s));
#endif
}

QTEST_GUILESS_MAIN(TestDriveDiscovery)
#include "tst_drivediscovery.moc"
