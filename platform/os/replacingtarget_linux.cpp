#include "platform/os/replacingtarget_linux.h"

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
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;
constexpr int kSuffixLength = 6; // after a dot: "report.csv.a1B2c3"

std::atomic<PendingFiles> g_pendingFiles{PendingFiles::UnnamedWherePossible};

// The named temporary file being written, for a signal handler that ends the process: a
// handler may neither allocate nor lock, so the path waits in a fixed buffer, valid while the
// flag is set.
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

// Holds back the termination signals while a temporary file is named, renamed or removed, so
// that a handler never removes a file that has just become the target, nor ends the process
// between the naming and the renaming of an unnamed one.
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

QString randomSuffix()
{
    static constexpr char16_t kLetters[] =
            u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix.append(QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))]));
    return suffix;
}

// The start of every temporary name beside the target: its folder, its own name shortened by
// whole characters when the suffix would take the name past the folder's limit (a name of 250
// bytes is still replaced), and a dot.
QString temporaryBase(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QString name = info.fileName();
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0 || limit > NAME_MAX)
        limit = NAME_MAX;
    while (!name.isEmpty() && QFile::encodeName(name).size() + 1 + kSuffixLength > limit)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return folder + u'/' + name + u'.';
}

// Makes what does not exist yet under a free temporary name (make: the name to an errno-style
// result); the name, or nullopt when no name was free or making failed otherwise.
template<typename Make>
std::optional<QByteArray> underFreeName(const QString &base, Make make)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = QFile::encodeName(base + randomSuffix());
        if (make(name.constData()) == 0)
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The bytes of a replacing target, and what every way of putting them in place shares.
class ReplacingTarget : public OutputTarget
{
public:
    explicit ReplacingTarget(QByteArray target) : m_target(std::move(target)) {}

    // Takes the descriptor over, also when it fails.
    bool open(int descriptor)
    {
        if (m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(descriptor);
        return false;
    }
    QFileDevice &device() override { return m_file; }

protected:
    // The bytes reach the medium before a name does, so a power cut leaves the old file or the
    // new one. A medium that cannot sync (some FUSE ones) is written all the same.
    void sync() { ::fsync(m_file.handle()); }
    // With the termination signals held.
    bool renameOverTarget(const QByteArray &temporary)
    {
        return ::rename(temporary.constData(), m_target.constData()) == 0;
    }

    QFile m_file;

private:
    QByteArray m_target;
};

// The new bytes in a named temporary file, which the signal handler knows of until commit().
class NamedTarget final : public ReplacingTarget
{
public:
    NamedTarget(QByteArray target, QByteArray temporary)
        : ReplacingTarget(std::move(target)), m_temporary(std::move(temporary))
    {
        setPending(m_temporary);
    }
    ~NamedTarget() override
    {
        if (m_committed)
            return;
        m_file.close();
        const TerminationSignalsHeld held;
        ::unlink(m_temporary.constData());
        clearPending();
    }
    NamedTarget(const NamedTarget &) = delete;
    NamedTarget &operator=(const NamedTarget &) = delete;

    bool commit() override
    {
        sync();
        m_file.close();
        const TerminationSignalsHeld held;
        if (!renameOverTarget(m_temporary))
            return false;
        m_committed = true;
        clearPending();
        return true;
    }

private:
    QByteArray m_temporary;
    bool m_committed = false;
};

// The new bytes in an unnamed file of the target's folder: closed without commit(), the file
// system lets it go, whatever ended the process.
class UnnamedTarget final : public ReplacingTarget
{
public:
    UnnamedTarget(QByteArray target, QString temporaryBase)
        : ReplacingTarget(std::move(target)), m_temporaryBase(std::move(temporaryBase))
    {
    }

    bool commit() override
    {
        sync();
        // A file can be linked into its folder only by a path, and the process's own view of
        // its descriptors gives one to anybody (linkat's AT_EMPTY_PATH asks for privileges).
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.handle());
        // Named and renamed with the signals held, a termination signal finds either nothing
        // named or the target replaced.
        const TerminationSignalsHeld held;
        const std::optional<QByteArray> temporary = underFreeName(m_temporaryBase, [&self](const char *name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
        });
        m_file.close();
        if (!temporary)
            return false;
        if (renameOverTarget(*temporary))
            return true;
        ::unlink(temporary->constData());
        return false;
    }

private:
    QString m_temporaryBase;
};

// Unnamed files are of no use where they cannot be linked: without the process's own view of
// its descriptors (no /proc mounted).
bool unnamedFilesLinkable()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

// An unnamed file in the folder of the target, or -1 where the file system has none.
int openUnnamed(const QString &target, mode_t mode)
{
    if (g_pendingFiles.load() != PendingFiles::UnnamedWherePossible || !unnamedFilesLinkable())
        return -1;
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

} // namespace

std::unique_ptr<OutputTarget> openReplacing(const QString &target, const struct stat *old)
{
    // The mode the file will have: 0666 less the umask for a new one; an old one's is set below,
    // once the owner is.
    const mode_t mode = old ? S_IRUSR | S_IWUSR : 0666;
    const QString base = temporaryBase(target);
    const QByteArray targetPath = QFile::encodeName(target);
    std::unique_ptr<ReplacingTarget> replacing;
    int descriptor = openUnnamed(target, mode);
    if (descriptor >= 0) {
        replacing = std::make_unique<UnnamedTarget>(targetPath, base);
    } else {
        const std::optional<QByteArray> temporary = underFreeName(base, [&descriptor, mode](const char *name) {
            descriptor = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            return descriptor < 0 ? -1 : 0;
        });
        if (!temporary)
            return nullptr;
        replacing = std::make_unique<NamedTarget>(targetPath, *temporary);
    }
    if (old) {
        // Root replacing a user's file must not take it from the user. The owner comes first:
        // a change of owner clears the set-id bits of the mode. Media without owners or modes
        // (FAT) refuse both, and the file is written all the same.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)::fchown(descriptor, old->st_uid, old->st_gid);
        (void)::fchmod(descriptor, old->st_mode & 07777);
    }
    if (!replacing->open(descriptor))
        return nullptr;
    return replacing;
}

void setPendingFiles(PendingFiles way)
{
    g_pendingFiles.store(way);
}

void discardPendingOutput() noexcept
{
    if (g_hasPending) {
        g_hasPending = 0;
        ::unlink(g_pendingPath);
    }
}
