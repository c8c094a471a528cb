#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The mount points in a text of the /proc/self/mounts form ("device point type options
// dump pass" per line, blanks in names escaped as \040), as drive roots, each ending in "/"
// and listed once. Where a removable disk appears comes first: below /media/<user>, then
// below /run/media/<user>, then below /media and /run/media for anyone, then every other
// mount point; within each, in sorted order. File systems of the kernel and of the session
// (proc, sysfs, cgroup, devpts, tmpfs below /run ...) and network shares (nfs, cifs, sshfs
// ...) are left out: neither is where the instrument shows up, and a share that has gone
// away can keep a file test waiting for minutes. Lines that do not have the form are skipped.
QStringList parseMountPoints(QByteArrayView mountsText, const QString &userName);
