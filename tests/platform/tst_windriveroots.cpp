// The drive letters as Windows lists them, and the existence test the search of the instrument's
// archives makes below each of them, on drives that have no medium or do not exist.
#include "platform/fileexists.h"
#include "platform/os/driveroots_win.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;

class TestWinDriveRoots : public QObject
{
    Q_OBJECT

private slots:
    void rootsAreTheLogicalDrivesInOrder();
    void archiveFoundBelowARoot();
    void absentDriveAnswersNo_data();
    void absentDriveAnswersNo();
};

// Each root is "X:\", in the order of the letters, one for every drive GetLogicalDrives names.
void TestWinDriveRoots::rootsAreTheLogicalDrivesInOrder()
{
    const QStringList roots = WinDriveRoots().roots();
    QStringList expected;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (drives & (DWORD(1) << letter))
            expected.append(QChar(u'A' + letter) + u":\\"_s);
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(roots, expected);
}

// The search forms root + "ARCHIVE\archive_basic.csv"; the drive that holds the test's folder
// finds a file made there, and not a folder of the same name.
void TestWinDriveRoots::archiveFoundBelowARoot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString native = QDir::toNativeSeparators(dir.path());
    const QString root = native.left(3);
    QVERIFY(WinDriveRoots().roots().contains(root, Qt::CaseInsensitive));
    const QString relative = native.mid(3);
    QVERIFY(QDir(dir.path()).mkpath(u"ARCHIVE/archive_individual.csv"_s));
    QFile file(dir.filePath(u"ARCHIVE/archive_basic.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(isExistingFile(root + relative + u"\\ARCHIVE\\archive_basic.csv"_s));
    QVERIFY(!isExistingFile(root + relative + u"\\ARCHIVE\\archive_individual.csv"_s));
}

void TestWinDriveRoots::absentDriveAnswersNo_data()
{
    QTest::addColumn<QString>("root");
    const DWORD drives = GetLogicalDrives();
    for (int letter = 25; letter >= 0; --letter) {
        if (!(drives & (DWORD(1) << letter))) {
            QTest::newRow("letter with no drive") << QChar(u'A' + letter) + u":\\"_s;
            break;
        }
    }
    // A device with nothing at its root: the answer comes from the device, no box is raised.
    QTest::newRow("device name") << u"\\\\.\\NUL\\"_s;
}

void TestWinDriveRoots::absentDriveAnswersNo()
{
    QFETCH(QString, root);
    QVERIFY(!isExistingFile(root + u"ARCHIVE\\archive_basic.csv"_s));
    // The existence test leaves the thread's error mode as it found it.
    const DWORD before = GetThreadErrorMode();
    QVERIFY(!isExistingFile(root + u"ARCHIVE\\archive_individual.csv"_s));
    QCOMPARE(GetThreadErrorMode(), before);
}

QTEST_GUILESS_MAIN(TestWinDriveRoots)
#include "tst_windriveroots.moc"
