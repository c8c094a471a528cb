#include "platform/os/outputtarget.h"

#include "platform/os/replacingtarget_linux.h"
#include "platform/outputfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40; // the kernel's own limit on a chain of symbolic links

// Standard output, or what exists at the name and is not a regular file: written where it is.
class InPlaceTarget final : public OutputTarget
{
public:
    // Takes the descriptor over, also when it fails.
    bool open(int descriptor)
    {
        if (descriptor < 0)
            return false;
        if (m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(descriptor);
        return false;
    }
    QFileDevice &device() override { return m_file; }
    bool commit() override { return true; }

private:
    QFile m_file;
};

// Where a name that names nothing yet leads: a dangling symbolic link is followed to the file
// it names. nullopt for a loop of links.
std::optional<QString> followLinks(QString fileName)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(fileName);
        if (!info.isSymLink())
            return fileName;
        fileName = info.symLinkTarget();
    }
    return std::nullopt;
}

// A connection to a listening local socket, for the bytes to go to whoever listens.
int connectToSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// A device or FIFO opened for writing without waiting in open(): a FIFO with no reader is
// refused (ENXIO) instead of blocking for ever; once open, writes wait for a slow reader.
int openExisting(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status;
    const int flags = ::fcntl(descriptor, F_GETFL);
    // Replaced by a regular file since it was looked at: that one is not written in place.
    if (::fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || flags < 0
        || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::unique_ptr<OutputTarget> inPlace(int descriptor)
{
    auto target = std::make_unique<InPlaceTarget>();
    if (!target->open(descriptor))
        return nullptr;
    return target;
}

} // namespace

std::unique_ptr<OutputTarget> openOutputTarget(const QString &fileName)
{
    if (fileName == QStringView(OutputFile::kStandardOutput))
        return inPlace(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (fileName.isEmpty() || fileName.endsWith(u'/'))
        return nullptr;
    // The kernel follows every link here, /dev/stdout's way to a pipe included.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status;
    if (::stat(path.constData(), &status) != 0) {
        if (errno != ENOENT)
            return nullptr;
        // A new file, or the missing file of a link: made where the link points, and the
        // link stays.
        const std::optional<QString> target = followLinks(fileName);
        return target ? openReplacing(*target, nullptr) : nullptr;
    }
    if (S_ISDIR(status.st_mode))
        return nullptr;
    if (S_ISSOCK(status.st_mode))
        return inPlace(connectToSocket(path));
    if (!S_ISREG(status.st_mode))
        return inPlace(openExisting(path));
    // A file the user may not write is refused, as writing it directly would be.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return nullptr;
    // The file at the end of any links is replaced, and the links stay.
    const QString target = QFileInfo(fileName).canonicalFilePath();
    return target.isEmpty() ? nullptr : openReplacing(target, &status);
}
