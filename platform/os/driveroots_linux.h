#pragma once

#include "platform/driveroots.h"

// The mount points of this process's mount table (/proc/self/mounts), the user's removable
// disks first (see parseMountPoints). The user is the one this process runs as unless named.
class LinuxDriveRoots final : public DriveRoots
{
public:
    explicit LinuxDriveRoots(const QString &mountTable = QStringLiteral("/proc/self/mounts"),
                             const QString &userName = QString());
    QStringList roots() const override;

private:
    QString m_mountTable;
    QString m_userName;
};
