// The file tests of the instrument search, off the calling thread: each root answers alone, a
// root that never answers holds up nothing else, and a dead mount gathers no threads.
#include "platform/presenceprobe.h"
#include "tests/support/deadmount.h"
#include "tests/support/stallingfiletest.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

using Answer = PresenceProbe::Answer;
Q_DECLARE_METATYPE(QList<Answer>)

class TestPresenceProbe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersEachRootAndPath_data();
    void answersEachRootAndPath();
    void silentRootHoldsUpOnlyItself();
    void busyRootIsNotTestedAgain();
    void threadOutlivesTheProbe();
    void deadMountStaysSilent();

private:
    // Root 0 and 1 are folders, root 2 names none.
    QString root(int index) const;
    QStringList roots() const { return {root(0), root(1), root(2)}; }
    // The answers once no root is pending, or those after 5 s.
    static QList<Answer> settled(const PresenceProbe &probe, qsizetype path);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<StallingFileTest> m_stalling;
    const QStringList m_paths{u"a.csv"_s, u"sub/b.csv"_s};
};

void TestPresenceProbe::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(u"0/sub"_s));
    QVERIFY(QDir(m_dir->path()).mkpath(u"1/sub"_s));
}

void TestPresenceProbe::cleanup()
{
    // Held threads finish before their folders go.
    if (m_stalling) {
        QVERIFY(m_stalling->letGoAndDrain());
        m_stalling.reset();
    }
}

QString TestPresenceProbe::root(int index) const
{
    return m_dir->filePath(QString::number(index)) + u'/';
}

QList<Answer> TestPresenceProbe::settled(const PresenceProbe &probe, qsizetype path)
{
    QList<Answer> answers;
    const auto allAnswered = [&] {
        answers = probe.answers(path);
        return !answers.contains(Answer::Pending);
    };
    // Still pending after the wait, a root shows as such in the caller's comparison.
    static_cast<void>(QTest::qWaitFor(allAnswered, 5000));
    return answers;
}

void TestPresenceProbe::answersEachRootAndPath_data()
{
    QTest::addColumn<QStringList>("files");   // below the temporary folder
    QTest::addColumn<QStringList>("folders"); // likewise, named like a file
    QTest::addColumn<QList<Answer>>("first"); // a.csv on roots 0, 1, 2
    QTest::addColumn<QList<Answer>>("second"); // sub/b.csv

    const Answer P = Answer::Present;
    const Answer A = Answer::Absent;
    QTest::newRow("nothing anywhere") << QStringList{} << QStringList{}
                                      << QList<Answer>{A, A, A} << QList<Answer>{A, A, A};
    QTest::newRow("each file on another root")
            << QStringList{u"1/a.csv"_s, u"0/sub/b.csv"_s} << QStringList{}
            << QList<Answer>{A, P, A} << QList<Answer>{P, A, A};
    QTest::newRow("both on both roots")
            << QStringList{u"0/a.csv"_s, u"1/a.csv"_s, u"0/sub/b.csv"_s, u"1/sub/b.csv"_s} << QStringList{}
            << QList<Answer>{P, P, A} << QList<Answer>{P, P, A};
    QTest::newRow("a folder is no file")
            << QStringList{u"1/sub/b.csv"_s} << QStringList{u"0/a.csv"_s, u"0/sub/b.csv"_s}
            << QList<Answer>{A, A, A} << QList<Answer>{A, P, A};
}

void TestPresenceProbe::answersEachRootAndPath()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QList<Answer>, first);
    QFETCH(QList<Answer>, second);
    for (const QString &file : std::as_const(files))
        QVERIFY(testfiles::put(m_dir->filePath(file), "x"));
    for (const QString &folder : std::as_const(folders))
        QVERIFY(QDir(m_dir->path()).mkpath(folder));

    PresenceProbe probe;
    QVERIFY(probe.answers(0).isEmpty());
    probe.start(roots(), m_paths);

    QCOMPARE(settled(probe, 0), first);
    QCOMPARE(settled(probe, 1), second);
    QVERIFY(probe.answers(2).isEmpty());
}

void TestPresenceProbe::silentRootHoldsUpOnlyItself()
{
    QVERIFY(testfiles::put(m_dir->filePath(u"0/a.csv"_s), "x"));
    QVERIFY(testfiles::put(m_dir->filePath(u"1/a.csv"_s), "x"));
    m_stalling.emplace(QStringList{root(0)});
    PresenceProbe probe(*m_stalling);
    probe.start(roots(), m_paths);

    QTRY_COMPARE(probe.answers(0).mid(1), (QList<Answer>{Answer::Present, Answer::Absent}));
    QCOMPARE(probe.answers(1).mid(1), (QList<Answer>{Answer::Absent, Answer::Absent}));
    QTRY_COMPARE(m_stalling->waiting(), 1);
    QCOMPARE(probe.answers(0).at(0), Answer::Pending);

    // Answering late, the root gives its real answers.
    m_stalling->letGo();
    QCOMPARE(settled(probe, 0), (QList<Answer>{Answer::Present, Answer::Present, Answer::Absent}));
    QCOMPARE(settled(probe, 1), (QList<Answer>{Answer::Absent, Answer::Absent, Answer::Absent}));
}

void TestPresenceProbe::busyRootIsNotTestedAgain()
{
    QVERIFY(testfiles::put(m_dir->filePath(u"0/a.csv"_s), "x"));
    m_stalling.emplace(QStringList{root(0)});
    PresenceProbe probe(*m_stalling);
    probe.start(roots(), m_paths);
    QTRY_COMPARE(m_stalling->waiting(), 1);

    // The next look passes the silent root over at once, and starts no thread on it.
    probe.start(roots(), m_paths);
    QCOMPARE(probe.answers(0).at(0), Answer::Absent);
    QCOMPARE(probe.answers(1).at(0), Answer::Absent);
    QCOMPARE(settled(probe, 0), (QList<Answer>{Answer::Absent, Answer::Absent, Answer::Absent}));
    QCOMPARE(m_stalling->waiting(), 1);

    // Once its thread is back, a look tests the root again and finds its file.
    m_stalling->letGo();
    const auto testedAgain = [&] {
        probe.start(roots(), m_paths);
        return settled(probe, 0).at(0) == Answer::Present;
    };
    QVERIFY(QTest::qWaitFor(testedAgain, 5000));
}

void TestPresenceProbe::threadOutlivesTheProbe()
{
    QVERIFY(testfiles::put(m_dir->filePath(u"0/a.csv"_s), "x"));
    m_stalling.emplace(QStringList{root(0)});
    auto probe = std::make_unique<PresenceProbe>(*m_stalling);
    probe->start(roots(), m_paths);
    QTRY_COMPARE(m_stalling->waiting(), 1);

    // The owner gives up and goes; the thread answers into what it holds itself.
    probe.reset();
    QVERIFY(m_stalling->letGoAndDrain());
    // A new probe is not bound by the old one's threads.
    PresenceProbe fresh;
    fresh.start(roots(), m_paths);
    QCOMPARE(settled(fresh, 0), (QList<Answer>{Answer::Present, Answer::Absent, Answer::Absent}));
}

void TestPresenceProbe::deadMountStaysSilent()
{
    DeadMount dead;
    if (!dead.unavailable().isEmpty())
        QSKIP(qPrintable(dead.unavailable()));
    QVERIFY(testfiles::put(m_dir->filePath(u"0/a.csv"_s), "x"));
    const QStringList roots{dead.root(), root(0)};
    PresenceProbe probe;
    probe.start(roots, m_paths);

    // The disk that answers does so at once; the dead mount keeps its thread in the kernel.
    QTRY_COMPARE(probe.answers(0).at(1), Answer::Present);
    QTRY_COMPARE(probe.answers(1).at(1), Answer::Absent);
    QTest::qWait(500);
    QCOMPARE(probe.answers(0).at(0), Answer::Pending);

    probe.start(roots, m_paths);
    QCOMPARE(probe.answers(0).at(0), Answer::Absent);
    QTRY_COMPARE(probe.answers(0).at(1), Answer::Present);
}

QTEST_GUILESS_MAIN(TestPresenceProbe)
#include "tst_presenceprobe.moc"
