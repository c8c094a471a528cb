#include "platform/os/outputtarget.h"

#include "platform/outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40; // the kernel's own limit on a chain of symbolic links
constexpr int kNameAttempts = 100;
constexpr int kSuffixLength = 6; // after a dot: "report.csv.a1B2c3"

// The temporary file being written, for a signal handler that ends the process: a handler may
// neither allocate nor lock, so the path waits in a fixed buffer, valid while the flag is set.
char g_pendingPath[PATH_MAX];
volatile std::sig_atomic_t g_hasPending = 0;

void setPending(const QByteArray &path)
{
    g_hasPending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (std::size_t(path.size()) >= sizeof g_pendingPath)
        return;
    std::memcpy(g_pendingPath, path.constData(), std::size_t(path.size()) + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_hasPending = 1;
}

void clearPending()
{
    g_hasPending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Holds back the termination signals while the temporary file is renamed or removed, so that
// a handler never removes a file that has just become the target.
class TerminationSignalsHeld
{
public:
    TerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld &) = delete;
    TerminationSignalsHeld &operator=(const TerminationSignalsHeld &) = delete;

private:
    sigset_t m_previous{};
};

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

// A regular file, or a new one: written beside the target and renamed over it.
class ReplacingTarget final : public OutputTarget
{
public:
    ReplacingTarget(QByteArray target, QByteArray temporary)
        : m_target(std::move(target)), m_temporary(std::move(temporary))
    {
        setPending(m_temporary);
    }
    ~ReplacingTarget() override
    {
        if (m_committed)
            return;
        m_file.close();
        const TerminationSignalsHeld held;
        ::unlink(m_temporary.constData());
        clearPending();
    }
    ReplacingTarget(const ReplacingTarget &) = delete;
    ReplacingTarget &operator=(const ReplacingTarget &) = delete;

    bool open(int descriptor)
    {
        if (m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(descriptor);
        return false;
    }
    QFileDevice &device() override { return m_file; }
    bool commit() override
    {
        // The bytes reach the medium before the name does, so a power cut leaves the old file
        // or the new one. A medium that cannot sync (some FUSE ones) still gets the rename.
        ::fsync(m_file.handle());
        m_file.close();
        const TerminationSignalsHeld held;
        if (::rename(m_temporary.constData(), m_target.constData()) != 0)
            return false;
        m_committed = true;
        clearPending();
        return true;
    }

private:
    QFile m_file;
    QByteArray m_target;
    QByteArray m_temporary;
    bool m_committed = false;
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

// The start of a temporary name: the target's own name, shortened by whole characters when the
// suffix would take the name past the folder's limit (a name of 250 bytes is still replaced).
QString temporaryBase(const QString &folder, QString name)
{
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0 || limit > NAME_MAX)
        limit = NAME_MAX;
    while (!name.isEmpty() && QFile::encodeName(name).size() + 1 + kSuffixLength > limit)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return name;
}

QString randomSuffix()
{
    static constexpr char16_t kLetters[] =
            u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix.append(QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))]));
    return suffix;
}

// A regular file to be replaced (old set) or made: a new temporary file beside it that already
// has the old file's owner, group and mode, or the mode a new file gets (0666 less the umask).
std::unique_ptr<OutputTarget> openReplacing(const QString &target, const struct stat *old)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString base = folder + u'/' + temporaryBase(folder, info.fileName()) + u'.';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray temporary = QFile::encodeName(base + randomSuffix());
        const int descriptor = ::open(temporary.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                      old ? S_IRUSR | S_IWUSR : 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        auto replacing = std::make_unique<ReplacingTarget>(QFile::encodeName(target), temporary);
        if (old) {
            // Root replacing a user's file must not take it from the user. The owner comes
            // first: a change of owner clears the set-id bits of the mode. Media without
            // owners or modes (FAT) refuse both, and the file is written all the same.
            if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
                (void)::fchown(descriptor, old->st_uid, old->st_gid);
            (void)::fchmod(descriptor, old->st_mode & 07777);
        }
        if (!replacing->open(descriptor))
            return nullptr;
        return replacing;
    }
    return nullptr;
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

void discardPendingOutput() noexcept
{
    if (g_hasPending) {
        g_hasPending = 0;
        ::unlink(g_pendingPath);
    }
}
