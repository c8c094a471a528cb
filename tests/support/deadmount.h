#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A mount that never answers: a small FAT image mounted with fusefat, whose daemon is then
// stopped (SIGSTOP). Every file test below it waits in the kernel until the daemon goes on, as
// below a network share whose server has gone. Where the process may, it first takes a mount
// namespace of its own, so that no other program on the machine sees the mount; the daemon dies
// with the process that started it. The destructor lets the daemon go on and unmounts, whatever
// the test did meanwhile. Needs /dev/fuse, fusefat and mkfs.fat (Debian: fusefat, dosfstools).
class DeadMount
{
public:
    DeadMount();
    ~DeadMount();
    DeadMount(const DeadMount &) = delete;
    DeadMount &operator=(const DeadMount &) = delete;

    // Empty when the mount is up and stopped; otherwise why it is not, for the test's QSKIP.
    QString unavailable() const { return m_unavailable; }
    // The mount point, ending in "/".
    QString root() const;

private:
    bool setUp();
    bool isMounted() const;
    void takeDown();

    QTemporaryDir m_dir;
    QString m_mountPoint;
    QProcess m_daemon;
    QString m_unavailable;
};
