#pragma once

#include "platform/presenceprobe.h"

#include <QString>
#include <QStringList>

#include <optional>

class DriveRoots;

// The archives' places below a drive root, with this system's separator:
// "ARCHIVE\archive_basic.csv" on Windows, "ARCHIVE/archive_basic.csv" elsewhere.
QString basicArchivePath();
QString individualArchivePath();

// Replaces the list's content with the current drive roots, in the system's order; the
// list is left empty when the enumeration fails.
void ListLogicalDrives(QStringList &list, const DriveRoots &drives);

// The choice for one file over the roots' answers so far (answers[k] is roots[k]'s):
// root + relative path for the first root, in order, that holds the file, or empty when no
// root does. A root that has not answered may still be the first: until the deadline has
// passed there is no choice while one comes before every root that holds the file (nullopt);
// once it has, such a root counts as not holding it. A root with no answer in the list has
// not answered.
std::optional<QString> FindOnDrives(const QString &relativePath, const QStringList &roots,
                                    const QList<PresenceProbe::Answer> &answers, bool deadlinePassed);
