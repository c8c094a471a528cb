/*
 * Checks how mount tables in the Linux mounts format become the list of drive roots offered to the
 * user, each root ending in '/'. parseMountPoints takes the table text and the current user name
 * directly. LinuxDriveRoots reads a table file, or the process's own table when given none, and
 * re-reads it on every roots() call. The data rows pin down the result: pseudo and network file
 * systems are dropped, escapes and UTF-8 are decoded, duplicates are removed, and the user's
 * removable disks come first, then other removable disks, then the rest. Each group is sorted.
 */
#include "platform/os/driveroots_linux.h"
#include "platform/os/mountpoints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDriveRoots : public QObject
{
    Q_OBJECT

private slots:
    void parseMountPoints_data();
    void parseMountPoints();
    void rootsReadTheTableAfreshEachTime();
    void missingTableGivesNoRoots();
};

void TestDriveRoots::parseMountPoints_data()
{
    QTest::addColumn<QByteArray>("mounts");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("roots");

    const QString user = u"user"_s;
    // Every root keeps a trailing slash, so "/" stays as it is.
    QTest::newRow("root disk") << QByteArray("/dev/sda1 / ext4 rw,relatime 0 0\n") << user
                               << QStringList{u"/"_s};
    // Only /home survives this table. tmpfs is not dropped by type alone, because /tmp and
    // /running are kept in later rows.
    QTest::newRow("pseudo file systems skipped")
        << QByteArray("proc /proc proc rw 0 0\n"
                      "sysfs /sys sysfs rw 0 0\n"
                      "devtmpfs /dev devtmpfs rw 0 0\n"
                      "devpts /dev/pts devpts rw 0 0\n"
                      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                      "tmpfs /sys/fs/cgroup tmpfs rw 0 0\n"
                      "tmpfs /run tmpfs rw 0 0\n"
                      "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                      "tmpfs /dev/shm tmpfs rw 0 0\n"
                      "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
                      "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                      "/dev/sda2 /home ext4 rw 0 0\n")
        << user << QStringList{u"/home/"_s};
    // NFS, SMB/CIFS and SSHFS mounts are dropped, but local FUSE disks (fuseblk, fuse.fusefat)
    // stay and are sorted by path.
    QTest::newRow("network shares skipped")
        << QByteArray("server:/export /mnt/nfs nfs rw 0 0\n"
                      "server:/export /mnt/nfs4 nfs4 rw 0 0\n"
                      "//server/share /mnt/smb cifs rw 0 0\n"
                      "//server/share /mnt/smb3 smb3 rw 0 0\n"
                      "user@host: /home/user/remote fuse.sshfs rw 0 0\n"
                      "/dev/sdc1 /media/user/NTFS fuseblk rw 0 0\n"
                      "/dev/sdd1 /media/user/FUSEFAT fuse.fusefat rw 0 0\n")
        << user << QStringList{u"/media/user/FUSEFAT/"_s, u"/media/user/NTFS/"_s};
    // Expected order: this user's disks under /media/user and /run/media/user, then other
    // removable disks (cdrom0 and other users' disks), then fixed mounts. Each group is sorted on
    // its own, so /media/cdrom0 comes before /media/other/X.
    QTest::newRow("removable disks first")
        << QByteArray("/dev/sda1 / ext4 rw 0 0\n"
                      "/dev/sda2 /home ext4 rw 0 0\n"
                      "/dev/sdb1 /mnt/data ext4 rw 0 0\n"
                      "/dev/sdc1 /run/media/user/CARD vfat rw 0 0\n"
                      "/dev/sdd1 /media/user/LIRAS vfat rw 0 0\n"
                      "/dev/sde1 /media/other/X vfat rw 0 0\n"
                      "/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
                      "/dev/sdf1 /run/media/other/Y vfat rw 0 0\n"
                      "tmpfs /tmp tmpfs rw 0 0\n")
        << user
        << QStringList{u"/media/user/LIRAS/"_s, u"/run/media/user/CARD/"_s, u"/media/cdrom0/"_s,
                       u"/media/other/X/"_s, u"/run/media/other/Y/"_s, u"/"_s, u"/home/"_s,
                       u"/mnt/data/"_s, u"/tmp/"_s};
    // /media/username is not the folder of "user", so disk A falls among other users' disks, after
    // B.
    QTest::newRow("a longer user name is another user")
        << QByteArray("/dev/sdb1 /media/username/A vfat rw 0 0\n"
                      "/dev/sdc1 /media/user/B vfat rw 0 0\n")
        << user << QStringList{u"/media/user/B/"_s, u"/media/username/A/"_s};
    // With an empty user name, all removable disks form one sorted group, still ahead of "/".
    QTest::newRow("no user known: every removable disk alike")
        << QByteArray("/dev/sda1 / ext4 rw 0 0\n"
                      "/dev/sdb1 /run/media/user/A vfat rw 0 0\n"
                      "/dev/sdc1 /media/user/B vfat rw 0 0\n")
        << QString() << QStringList{u"/media/user/B/"_s, u"/run/media/user/A/"_s, u"/"_s};
    // Octal escapes in the mount point are decoded: \040 to a space, \134 to a backslash and \011
    // to a tab.
    QTest::newRow("escaped blank and backslash")
        << QByteArray("/dev/sdb1 /media/user/MY\\040DISK vfat rw 0 0\n"
                      "/dev/sdb2 /media/a\\134b\\011c vfat rw 0 0\n")
        << user << QStringList{u"/media/user/MY DISK/"_s, u"/media/a\\b\tc/"_s};
    // Raw UTF-8 bytes in the table must come out as the names in the expected list. The user name
    // matches only the second disk, which therefore comes first.
    QTest::newRow("utf-8 names") << QByteArray("/dev/sdb1 /media/\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb1\xd0\xbe\xd1\x80 vfat rw 0 0\n"
                                               "/dev/sdc1 /media/\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd/LIRAS vfat rw 0 0\n")
                                 << u"иван"_s << QStringList{u"/media/иван/LIRAS/"_s, u"/media/прибор/"_s};
    // /mnt/b appears twice in the table but only once in the result, and the result is sorted no
    // matter how the table is ordered.
    QTest::newRow("duplicates once, sorted")
        << QByteArray("/dev/sdb1 /mnt/b ext4 rw 0 0\n"
                      "/dev/sda1 / ext4 rw 0 0\n"
                      "/dev/sdb1 /mnt/b ext4 rw 0 0\n"
                      "/dev/sdc1 /mnt/a ext4 rw 0 0\n")
        << user << QStringList{u"/"_s, u"/mnt/a/"_s, u"/mnt/b/"_s};
    // An empty line, a line with one field, a relative mount point and a two-field line are all
    // skipped. The last line has no newline and is still read.
    QTest::newRow("malformed lines skipped")
        << QByteArray("\n"
                      "garbage\n"
                      "dev relative ext4 rw 0 0\n"
                      "/dev/sda1 /data\n"
                      "/dev/sda1 /data xfs rw 0 0")
        << user << QStringList{u"/data/"_s};
    // /process and /running are kept: a skipped folder only matches a whole path component.
    QTest::newRow("proc-like names are not prefixes")
        << QByteArray("/dev/sdb1 /process ext4 rw 0 0\n"
                      "tmpfs /running tmpfs rw 0 0\n")
        << user << QStringList{u"/process/"_s, u"/running/"_s};
    QTest::newRow("empty") << QByteArray() << user << QStringList{};
}

void TestDriveRoots::parseMountPoints()
{
    QFETCH(QByteArray, mounts);
    QFETCH(QString, user);
    QFETCH(QStringList, roots);
    // The :: calls the free function, not this test slot of the same name.
    QCOMPARE(::parseMountPoints(mounts, user), roots);
}

void TestDriveRoots::rootsReadTheTableAfreshEachTime()
{
    QTemporaryDir dir;
    const QString table = dir.filePath(u"mounts"_s);
    // Truncate lets the second write replace the first table rather than mixing with it.
    const auto write = [&table](const QByteArray &text) {
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("/dev/sda1 / ext4 rw 0 0\n");
    // Even though the object is const, roots() must reflect the file's current contents.
    const LinuxDriveRoots drives(table, u"user"_s);
    QCOMPARE(drives.roots(), QStringList{u"/"_s});
    write("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/usb vfat rw 0 0\n"
          "/dev/sdc1 /media/user/LIRAS vfat rw 0 0\n");
    // /media/usb is removable but belongs to no folder of "user", so it follows /media/user/LIRAS
    // and comes before "/".
    QCOMPARE(drives.roots(), QStringList({u"/media/user/LIRAS/"_s, u"/media/usb/"_s, u"/"_s}));
}

void TestDriveRoots::missingTableGivesNoRoots()
{
    QTemporaryDir dir;
    // A table file that does not exist gives an empty list rather than an error.
    QVERIFY(LinuxDriveRoots(dir.filePath(u"none"_s)).roots().isEmpty());
    // The process's own table is readable and holds at least the root file system.
    QVERIFY(!LinuxDriveRoots().roots().isEmpty());
}

QTEST_GUILESS_MAIN(TestDriveRoots)
#include "tst_driveroots.moc"
