/*
 * Checks isExistingFile against a temporary folder holding an empty regular file, a folder and,
 * where the user may make them, symbolic links to the file, to the folder and to a name that does
 * not exist. initTestCase builds these once, and isExistingFile runs once per data row, skipping
 * link rows when the links could not be made. The rows expect only a regular file, reached
 * directly or through a link, to count. A folder, a missing name, a dangling link, an empty name
 * and, on Windows, a device name all give false.
 */
#include "platform/fileexists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A symbolic link at link to target, as the system makes them (QFile::link makes shortcuts on
// Windows, which the system does not follow). False when the user may not make one, or the
// system only says it did (Wine).
bool makeLink(const QString &target, const QString &link, bool toFolder)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // Windows records in the link whether its target is a folder, so the folder link needs the
    // directory flag. The unprivileged flag lets a user without administrator rights make links
    // where the system allows it.
    const DWORD flags = (toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!CreateSymbolicLinkW(from.c_str(), to.c_str(), flags))
        return false;
    const DWORD attributes = GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    Q_UNUSED(toFolder);
    return QFile::link(target, link);
#endif
}

} // namespace

class TestFileExists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isExistingFile_data();
    void isExistingFile();

private:
    QTemporaryDir m_dir;
    // True only if all three links were made. The && chain stops at the first failure, so later
    // links are not attempted.
    bool m_linksMade = false;
};

void TestFileExists::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath(u"archive_basic.csv"_s));
    // Opening for writing creates the file empty; it is closed when the QFile leaves scope. An
    // empty file must still count as existing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir(m_dir.path()).mkdir(u"ARCHIVE"_s));
    m_linksMade = makeLink(m_dir.filePath(u"archive_basic.csv"_s), m_dir.filePath(u"to-file"_s), false)
        && makeLink(m_dir.filePath(u"ARCHIVE"_s), m_dir.filePath(u"to-folder"_s), true)
        && makeLink(m_dir.filePath(u"gone"_s), m_dir.filePath(u"dangling"_s), false);
#ifdef Q_OS_UNIX
    // On Unix making links must always work, so a failure there fails the test instead of skipping
    // the link rows.
    QVERIFY(m_linksMade);
#endif
}

void TestFileExists::isExistingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << u"archive_basic.csv"_s << true;
    QTest::newRow("folder") << u"ARCHIVE"_s << false;
    QTest::newRow("missing") << u"archive_individual.csv"_s << false;
    QTest::newRow("link to file") << u"to-file"_s << true;
    QTest::newRow("link to folder") << u"to-folder"_s << false;
    QTest::newRow("dangling link") << u"dangling"_s << false;
    // A null QString is passed as it stands, not joined to the folder; see isExistingFile.
    QTest::newRow("empty name") << QString() << false;
#ifdef Q_OS_WIN
    // Names that lead to a device, not to a file on a disk.
    QTest::newRow("NUL device") << u"\\\\.\\NUL"_s << false;
    // On Windows file names ignore letter case, so the upper-case name finds archive_basic.csv.
    QTest::newRow("name in other letter case") << u"ARCHIVE_BASIC.CSV"_s << true;
#endif
}

void TestFileExists::isExistingFile()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    if (name.startsWith(u"to-") || name == u"dangling") {
        if (!m_linksMade)
            QSKIP("this user may not make symbolic links here");
    }
    // Names starting with a backslash, such as the device name, are absolute and used unchanged.
    // An empty name is also kept as is, because m_dir.filePath of it would name the folder and
    // test that instead.
    const bool absolute = name.startsWith(u"\\");
    const QString path = name.isEmpty() || absolute ? name : m_dir.filePath(name);
    // The :: prefix is needed because this slot's own name hides the free function isExistingFile.
    QCOMPARE(::isExistingFile(path), exists);
}

QTEST_GUILESS_MAIN(TestFileExists)
#include "tst_fileexists.moc"
