#include "platform/samefile.h"

#include <QFile>

#include <sys/stat.h>

bool isSameFile(const QString &first, const QString &second)
{
    // stat follows symbolic links; device and inode name the file whatever its path.
    struct stat one;
    struct stat other;
    return ::stat(QFile::encodeName(first).constData(), &one) == 0
        && ::stat(QFile::encodeName(second).constData(), &other) == 0
        && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}
