// What OutputFile makes of what it finds at the name: the cases the program's commands do not
// reach by themselves (sockets, links that lead nowhere or in a circle, the longest names), and
// where the new bytes of a replaced file wait: unnamed, or in a named temporary file as on FAT.
#include "platform/os/replacingtarget_linux.h"
#include "platform/outputfile.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBytes = "report\r\n";

// What stands at the name before the write.
enum class Found {
    Nothing,       // a new file
    ListenedSocket, // a local socket someone listens on
    StaleSocket,    // a local socket nobody listens on any more
    DanglingLink,   // a symbolic link to a file not made yet
    LinkLoop,       // two links that point at each other
    LongestName,    // an old file of a 255-byte name
};

// A local socket bound at the name; -1 when it cannot be made.
int bindSocket(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor >= 0
        && ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return descriptor;
    if (descriptor >= 0)
        ::close(descriptor);
    return -1;
}

// What a listener's one connection brings until it ends.
QByteArray acceptAll(int listener)
{
    const int connection = ::accept(listener, nullptr, nullptr);
    QByteArray received;
    char chunk[256];
    ssize_t got = 0;
    while (connection >= 0 && (got = ::read(connection, chunk, sizeof chunk)) > 0)
        received.append(chunk, got);
    if (connection >= 0)
        ::close(connection);
    return received;
}

bool writeThrough(const QString &fileName)
{
    OutputFile file(fileName);
    return file.open() && file.device().write(kBytes) == kBytes.size() && file.commit();
}

} // namespace

Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(PendingFiles)

class TestOutputFile : public QObject
{
    Q_OBJECT
private slots:
    void targets_data();
    void targets();
    void newFileHasTheModeOfTheUmask();
    void pendingBytes_data();
    void pendingBytes();
};

void TestOutputFile::targets_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("written");
    QTest::newRow("new file") << Found::Nothing << true;
    QTest::newRow("socket with a listener: it gets the bytes") << Found::ListenedSocket << true;
    QTest::newRow("socket nobody listens on: refused, left as it is") << Found::StaleSocket << false;
    QTest::newRow("dangling link: the file made where it points") << Found::DanglingLink << true;
    QTest::newRow("loop of links refused") << Found::LinkLoop << false;
    QTest::newRow("name of 255 bytes replaced") << Found::LongestName << true;
}

void TestOutputFile::targets()
{
    QFETCH(Found, found);
    QFETCH(bool, written);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString name = dir.filePath(u"out.csv"_s);
    const QString pointed = dir.filePath(u"pointed.csv"_s);
    int socket = -1;
    const auto closeSocket = qScopeGuard([&socket] {
        if (socket >= 0)
            ::close(socket);
    });
    switch (found) {
    case Found::Nothing:
        break;
    case Found::ListenedSocket:
        socket = bindSocket(name);
        QVERIFY(socket >= 0);
        QCOMPARE(::listen(socket, 1), 0);
        break;
    case Found::StaleSocket:
        // Its listener gone: closed without removing the socket file.
        socket = bindSocket(name);
        QVERIFY(socket >= 0);
        ::close(socket);
        socket = -1;
        break;
    case Found::DanglingLink:
        QVERIFY(QFile::link(pointed, name));
        break;
    case Found::LinkLoop:
        QVERIFY(QFile::link(pointed, name));
        QVERIFY(QFile::link(name, pointed));
        break;
    case Found::LongestName: {
        name = dir.filePath(u'a' + QString(125, u'ж') + u".csv"_s);
        QCOMPARE(QFile::encodeName(QFileInfo(name).fileName()).size(), 255);
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        break;
    }
    }
    const QStringList entriesBefore = writefaults::folderEntries(dir.path());

    QCOMPARE(writeThrough(name), written);

    struct stat status;
    QCOMPARE(::lstat(QFile::encodeName(name).constData(), &status), 0);
    switch (found) {
    case Found::Nothing:
    case Found::LongestName:
        QCOMPARE(testfiles::contents(name), kBytes);
        break;
    case Found::ListenedSocket:
        QVERIFY(S_ISSOCK(status.st_mode));
        // The connection was made and ended by the write; its bytes wait for the accept.
        QCOMPARE(acceptAll(socket), kBytes);
        break;
    case Found::StaleSocket:
        QVERIFY(S_ISSOCK(status.st_mode));
        break;
    case Found::DanglingLink:
        QVERIFY(S_ISLNK(status.st_mode));
        QCOMPARE(testfiles::contents(pointed), kBytes);
        break;
    case Found::LinkLoop:
        QVERIFY(S_ISLNK(status.st_mode));
        break;
    }
    // Nothing but what was asked for: no temporary file left.
    QStringList entriesAllowed = entriesBefore;
    for (const QString &made : {QFileInfo(name).fileName(), QFileInfo(pointed).fileName()}) {
        if (!entriesAllowed.contains(made))
            entriesAllowed.append(made);
    }
    for (const QString &entry : writefaults::folderEntries(dir.path()))
        QVERIFY2(entriesAllowed.contains(entry), qPrintable(entry));
}

// A new file gets what any program's new file gets: 0666 less the umask, not the 0600 of a
// private temporary file.
void TestOutputFile::newFileHasTheModeOfTheUmask()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const mode_t saved = ::umask(027);
    const bool done = writeThrough(dir.filePath(u"new.csv"_s));
    ::umask(saved);
    QVERIFY(done);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(u"new.csv"_s)).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0640));
}

void TestOutputFile::pendingBytes_data()
{
    QTest::addColumn<PendingFiles>("way");
    QTest::addColumn<bool>("old");       // an old file of mode 0640 is replaced
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("committed"); // else the output is dropped before commit()

    const QString longest = u'a' + QString(125, u'ж') + u".csv"_s;
    for (const PendingFiles way : {PendingFiles::UnnamedWherePossible, PendingFiles::NamedOnly}) {
        for (const bool old : {false, true}) {
            for (const QString &name : {u"out.csv"_s, longest}) {
                for (const bool committed : {true, false}) {
                    QTest::addRow("%s, %s, %s, %s", way == PendingFiles::NamedOnly ? "named" : "unnamed",
                                  old ? "old file" : "new file", name == longest ? "255-byte name" : "short name",
                                  committed ? "committed" : "dropped")
                        << way << old << name << committed;
                }
            }
        }
    }
}

// Until commit() the folder shows no temporary file where the bytes wait unnamed, and one
// where they wait named; after it, the file holds the bytes with the old file's mode, or the
// umask's; dropped, the output leaves the folder as it was.
void TestOutputFile::pendingBytes()
{
    QFETCH(PendingFiles, way);
    QFETCH(bool, old);
    QFETCH(QString, name);
    QFETCH(bool, committed);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (way == PendingFiles::UnnamedWherePossible && !writefaults::hasUnnamedFiles(dir.path()))
        QSKIP("the test folder's file system has no unnamed files");
    const QString path = dir.filePath(name);
    QCOMPARE(QFile::encodeName(name).size() == 255, name.size() > 100);
    if (old) {
        QVERIFY(testfiles::put(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    }
    const QStringList before = writefaults::folderEntries(dir.path());
    setPendingFiles(way);
    const auto programsWay = qScopeGuard([] { setPendingFiles(PendingFiles::UnnamedWherePossible); });
    const mode_t savedMask = ::umask(022);
    const auto maskBack = qScopeGuard([savedMask] { ::umask(savedMask); });

    {
        OutputFile file(path);
        QVERIFY(file.open());
        QCOMPARE(file.device().write(kBytes), kBytes.size());
        QVERIFY(file.device().flush());
        const QStringList pending = writefaults::folderEntries(dir.path());
        if (way == PendingFiles::NamedOnly) {
            QCOMPARE(pending.size(), before.size() + 1);
            for (const QString &entry : pending)
                QVERIFY(QFile::encodeName(entry).size() <= 255);
        } else {
            QCOMPARE(pending, before);
        }
        if (committed)
            QVERIFY(file.commit());
    }

    if (!committed) {
        QCOMPARE(writefaults::folderEntries(dir.path()), before);
        if (old)
            QCOMPARE(testfiles::contents(path), QByteArray("old"));
        return;
    }
    QCOMPARE(writefaults::folderEntries(dir.path()), QStringList{name});
    QCOMPARE(testfiles::contents(path), kBytes);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(old ? 0640 : 0644));
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
