// What OutputFile makes of what it finds at a name on Windows: files it replaces whole, files it
// must leave alone, devices it writes into, and the same-file test the command line makes before
// it writes, by volume and file index rather than by spelling.
#include "platform/os/outputtarget.h"
#include "platform/outputfile.h"
#include "platform/samefile.h"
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

const QByteArray kBytes = "report\r\n";
const QByteArray kOld = "an older report, to be kept whole";

// What stands at the name before the write.
enum class Found {
    Nothing,         // a new file
    Old,             // an old file, replaced
    OldHidden,       // an old hidden file: the new one is hidden too
    CyrillicName,    // an old file of a Cyrillic name
    ReadOnly,        // an old read-only file: refused, kept
    HeldByAnother,   // an old file another program holds open, sharing no writing: refused, kept
    Folder,          // a folder: refused
    LinkToOld,       // a symbolic link to an old file beside it: the file replaced, the link kept
    NulDevice,       // Windows' NUL: written into, nothing made
};

bool writeThrough(const QString &fileName)
{
    OutputFile file(fileName);
    return file.open() && file.device().write(kBytes) == kBytes.size() && file.commit();
}

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

DWORD attributes(const QString &path)
{
    return GetFileAttributesW(native(path).c_str());
}

} // namespace

Q_DECLARE_METATYPE(Found)

class TestWinOutputFile : public QObject
{
    Q_OBJECT
private slots:
    void targets_data();
    void targets();
    void abandonedWriteLeavesNothing();
    void pendingOutputDiscarded();
    void sameFile_data();
    void sameFile();
};

void TestWinOutputFile::targets_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("written");
    QTest::newRow("new file") << Found::Nothing << true;
    QTest::newRow("old file replaced") << Found::Old << true;
    QTest::newRow("hidden file stays hidden") << Found::OldHidden << true;
    QTest::newRow("cyrillic name") << Found::CyrillicName << true;
    QTest::newRow("read-only file refused") << Found::ReadOnly << false;
    QTest::newRow("file held by another program refused") << Found::HeldByAnother << false;
    QTest::newRow("folder refused") << Found::Folder << false;
    QTest::newRow("link: the file it names replaced") << Found::LinkToOld << true;
    QTest::newRow("NUL written into") << Found::NulDevice << true;
}

void TestWinOutputFile::targets()
{
    QFETCH(Found, found);
    QFETCH(bool, written);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString name = dir.filePath(u"out.csv"_s);
    const QString pointed = dir.filePath(u"pointed.csv"_s);
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (found) {
    case Found::Nothing:
        break;
    case Found::Old:
    case Found::HeldByAnother:
        QVERIFY(testfiles::put(name, kOld));
        break;
    case Found::OldHidden:
        QVERIFY(testfiles::put(name, kOld));
        QVERIFY(SetFileAttributesW(native(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
        break;
    case Found::CyrillicName:
        name = dir.filePath(u"отчет ЛИРАС-Д7.csv"_s);
        QVERIFY(testfiles::put(name, kOld));
        break;
    case Found::ReadOnly:
        QVERIFY(testfiles::put(name, kOld));
        QVERIFY(SetFileAttributesW(native(name).c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    case Found::Folder:
        QVERIFY(QDir(dir.path()).mkdir(u"out.csv"_s));
        break;
    case Found::LinkToOld:
        QVERIFY(testfiles::put(pointed, kOld));
        // Wine only says it made the link.
        if (!CreateSymbolicLinkW(native(name).c_str(), native(pointed).c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
            || !(attributes(name) & FILE_ATTRIBUTE_REPARSE_POINT) || attributes(name) == INVALID_FILE_ATTRIBUTES)
            QSKIP("no symbolic links can be made here");
        break;
    case Found::NulDevice:
        name = u"NUL"_s;
        break;
    }
    if (found == Found::HeldByAnother) {
        held = CreateFileW(native(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
    }
    const QStringList entriesBefore = writefaults::folderEntries(dir.path());

    const bool done = writeThrough(name);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    QCOMPARE(done, written);

    switch (found) {
    case Found::Nothing:
    case Found::Old:
    case Found::CyrillicName:
        QCOMPARE(testfiles::contents(name), kBytes);
        break;
    case Found::OldHidden:
        QCOMPARE(testfiles::contents(name), kBytes);
        QVERIFY(attributes(name) & FILE_ATTRIBUTE_HIDDEN);
        break;
    case Found::ReadOnly:
        QCOMPARE(testfiles::contents(name), kOld);
        SetFileAttributesW(native(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        break;
    case Found::HeldByAnother:
        QCOMPARE(testfiles::contents(name), kOld);
        break;
    case Found::Folder:
        QVERIFY(QFileInfo(name).isDir());
        break;
    case Found::LinkToOld:
        QVERIFY(attributes(name) & FILE_ATTRIBUTE_REPARSE_POINT);
        QCOMPARE(testfiles::contents(pointed), kBytes);
        break;
    case Found::NulDevice:
        break;
    }
    // Nothing but what was asked for: no temporary file left.
    QStringList entriesAllowed = entriesBefore;
    if (found == Found::Nothing)
        entriesAllowed.append(u"out.csv"_s);
    QCOMPARE(writefaults::folderEntries(dir.path()), entriesAllowed);
}

// A write that never reaches commit() (an error, a cancelled export) leaves the old file as it
// was and its temporary file gone.
void TestWinOutputFile::abandonedWriteLeavesNothing()
{
    const writefaults::OldTarget target(u"report.csv"_s);
    QVERIFY(target.isValid());
    {
        OutputFile file(target.path());
        QVERIFY(file.open());
        QCOMPARE(file.device().write(kBytes), kBytes.size());
        QVERIFY(file.device().flush());
        QCOMPARE(writefaults::folderEntries(QFileInfo(target.path()).path()).size(), 2);
    }
    QVERIFY(target.isAlone());
    QCOMPARE(target.bytes(), target.oldBytes());
}

// What the console's Ctrl+C handler does before it ends the process: the temporary file of the
// report being written goes while the report is still open (with the last handle, on systems
// that keep a removed open file listed), and the old file stays.
void TestWinOutputFile::pendingOutputDiscarded()
{
    const writefaults::OldTarget target(u"report.pdf"_s);
    QVERIFY(target.isValid());
    OutputFile file(target.path());
    QVERIFY(file.open());
    QCOMPARE(file.device().write(kBytes), kBytes.size());
    QVERIFY(file.device().flush());
    QVERIFY(!target.isAlone());

    discardPendingOutput();

    QVERIFY(!file.commit());
    QVERIFY(target.isAlone());
    QCOMPARE(target.bytes(), target.oldBytes());
}

void TestWinOutputFile::sameFile_data()
{
    QTest::addColumn<QString>("other"); // relative to the test's folder; the file is a.csv
    QTest::addColumn<bool>("same");
    QTest::newRow("same name") << u"a.csv"_s << true;
    QTest::newRow("other letter case") << u"A.CSV"_s << true;
    QTest::newRow("through a folder and back") << u"sub/../a.csv"_s << true;
    QTest::newRow("hard link") << u"hard.csv"_s << true;
    QTest::newRow("other file") << u"b.csv"_s << false;
    QTest::newRow("missing file") << u"c.csv"_s << false;
}

void TestWinOutputFile::sameFile()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    QVERIFY(testfiles::put(dir.filePath(u"a.csv"_s), "a"));
    QVERIFY(testfiles::put(dir.filePath(u"b.csv"_s), "a"));
    QVERIFY(CreateHardLinkW(native(dir.filePath(u"hard.csv"_s)).c_str(), native(dir.filePath(u"a.csv"_s)).c_str(),
                            nullptr));
    QCOMPARE(isSameFile(dir.filePath(u"a.csv"_s), dir.filePath(other)), same);
    QCOMPARE(isSameFile(QDir::toNativeSeparators(dir.filePath(other)), dir.filePath(u"a.csv"_s)), same);
}

QTEST_GUILESS_MAIN(TestWinOutputFile)
#include "tst_winoutputfile.moc"
