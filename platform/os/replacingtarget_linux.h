#pragma once

#include "platform/os/outputtarget.h"

#include <QString>

#include <memory>

struct stat;

// A regular file to be replaced (old set) or made. The new bytes wait beside it until commit(),
// which renames them over it; the file then has the old file's owner, group and mode, or the
// mode any new file gets (0666 less the umask). Where the file system has unnamed files (ext4,
// tmpfs, btrfs, xfs) the bytes wait in one, which gets a name only at commit(), so that a
// process killed, or a power cut, before then leaves nothing behind. Elsewhere (FAT, as on the
// instrument's own disk) they wait in a named temporary file, which a termination signal's
// handler removes (discardPendingOutput). Null when neither can be made.
std::unique_ptr<OutputTarget> openReplacing(const QString &target, const struct stat *old);

// For tests: unnamed files where the file system has them (the program's way), or a named
// temporary file on any file system, as on one without them.
enum class PendingFiles { UnnamedWherePossible, NamedOnly };
void setPendingFiles(PendingFiles way);
