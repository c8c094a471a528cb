#include "platform/os/driveroots_linux.h"

#include "platform/os/mountpoints.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

// The account name of the user the process runs as, the name udisks gives the user's folder
// of removable disks; empty when the account database does not know the user.
QString processUserName()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace

LinuxDriveRoots::LinuxDriveRoots(const QString &mountTable, const QString &userName)
    : m_mountTable(mountTable), m_userName(userName.isEmpty() ? processUserName() : userName)
{
}

QStringList LinuxDriveRoots::roots() const
{
    // Read afresh on every call: a device plugged in since the last search must show up. The
    // table is the kernel's own list; reading it asks nothing of the mounted file systems.
    QFile table(m_mountTable);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return parseMountPoints(table.readAll(), m_userName);
}
