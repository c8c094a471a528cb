#pragma once

#include <QString>

// True when both names reach one and the same existing file: the same path, a hard link, or a
// symbolic link to it. False when either does not exist or cannot be examined.
bool isSameFile(const QString &first, const QString &second);
