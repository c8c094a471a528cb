#include "platform/os/mountpoints.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Kernel, session and package-image file systems: none of them is a place where a user
// keeps files.
bool isPseudoType(QByteArrayView type)
{
    static const QByteArrayList pseudo = {
        "proc",       "sysfs",   "cgroup",     "cgroup2",     "devpts",    "devtmpfs",
        "securityfs", "pstore",  "debugfs",    "tracefs",     "configfs",  "fusectl",
        "mqueue",     "hugetlbfs", "bpf",      "autofs",      "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",    "selinuxfs",  "ramfs",       "squashfs",  "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.snapfuse", "fuse.lxcfs",
    };
    return pseudo.contains(type);
}

// Shares of another machine: the instrument is a local disk, and a server that has gone
// away holds a file test up for as long as the client waits for it.
bool isNetworkType(QByteArrayView type)
{
    static const QByteArrayList network = {
        "nfs",        "nfs4",        "cifs",        "smb3",         "smbfs",       "ncpfs",
        "afs",        "ceph",        "glusterfs",   "lustre",       "davfs",       "sshfs",
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs",   "fuse.curlftpfs", "fuse.glusterfs",
    };
    return network.contains(type);
}

bool isBelow(const QString &path, QStringView folder)
{
    return path == folder || (path.startsWith(folder) && path.size() > folder.size()
                              && path.at(folder.size()) == u'/');
}

// The kernel writes a blank, tab, line break and backslash in a name as \040, \011,
// \012 and \134; any other three-digit octal escape is decoded the same way.
QByteArray unescape(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    const auto isOctal = [](char d) { return d >= '0' && d <= '7'; };
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            out.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3)
                            | (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.append(c);
    }
    return out;
}

// Where the point stands in the search for the instrument: 0 and 1 for the user's own
// removable disks as udisks mounts them (/media/<user> on Debian and Ubuntu, /run/media/<user>
// on others), 2 for other mounts there (another user's disks, a /media/usb0 of the system),
// 3 for the rest.
int removableRank(const QString &point, const QString &userName)
{
    if (!userName.isEmpty()) {
        if (isBelow(point, u"/media/"_s + userName))
            return 0;
        if (isBelow(point, u"/run/media/"_s + userName))
            return 1;
    }
    if (isBelow(point, u"/media") || isBelow(point, u"/run/media"))
        return 2;
    return 3;
}

} // namespace

QStringList parseMountPoints(QByteArrayView mountsText, const QString &userName)
{
    QSet<QString> seen;
    QStringList roots;
    const QByteArrayList lines = mountsText.toByteArray().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArrayList fields = line.simplified().split(' ');
        if (fields.size() < 3 || !fields.at(1).startsWith('/'))
            continue;
        const QByteArray &type = fields.at(2);
        if (isPseudoType(type) || isNetworkType(type))
            continue;
        QString point = QString::fromUtf8(unescape(fields.at(1)));
        if (type == "tmpfs") {
            if (isBelow(point, u"/run") || isBelow(point, u"/sys") || isBelow(point, u"/dev")
                || isBelow(point, u"/proc"))
                continue;
        }
        if (isBelow(point, u"/proc") || isBelow(point, u"/sys"))
            continue;
        if (!point.endsWith(u'/'))
            point += u'/';
        if (!seen.contains(point)) {
            seen.insert(point);
            roots.append(point);
        }
    }
    // Ranked on the point without its final "/", so that /media/<user> itself ranks as below it.
    std::sort(roots.begin(), roots.end(), [&userName](const QString &a, const QString &b) {
        const int rankA = removableRank(a.chopped(1), userName);
        const int rankB = removableRank(b.chopped(1), userName);
        return std::pair(rankA, a) < std::pair(rankB, b);
    });
    return roots;
}
