#include "platform/os/outputtarget.h"

#include "platform/outputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <iterator>
#include <optional>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kNameAttempts = 100;
constexpr int kSuffixLength = 6;       // after a dot: "report.csv.a1B2c3"
// The target's name starts the temporary one, shortened to this many UTF-16 units: the longest
// names a folder holds count units on NTFS and FAT but bytes of UTF-8 elsewhere (a network
// share, Wine), where 255 units of Cyrillic would not fit.
constexpr int kMaxBaseUnits = 64;
constexpr DWORD kMaxPathUnits = 32768; // the longest path the wide functions take

// The temporary file being written, for the console's control handler, which runs on a thread
// of its own: the lock keeps it from removing a file that commit() is just putting in place.
SRWLOCK g_pendingLock = SRWLOCK_INIT;
wchar_t g_pendingPath[kMaxPathUnits];
bool g_hasPending = false;

class PendingLock
{
public:
    PendingLock() { AcquireSRWLockExclusive(&g_pendingLock); }
    ~PendingLock() { ReleaseSRWLockExclusive(&g_pendingLock); }
    PendingLock(const PendingLock &) = delete;
    PendingLock &operator=(const PendingLock &) = delete;
};

void setPending(const std::wstring &path)
{
    const PendingLock lock;
    g_hasPending = path.size() < kMaxPathUnits;
    if (g_hasPending) {
        path.copy(g_pendingPath, path.size());
        g_pendingPath[path.size()] = L'\0';
    }
}

// The wide-character name the system's functions take: backslashes, and the "\\?\" form for a
// full path, so that a path past 260 characters works as Qt's own calls do.
std::wstring systemName(const QString &fileName)
{
    QString native = QDir::toNativeSeparators(fileName);
    if (native.size() > 2 && native.at(1) == u':' && native.at(2) == u'\\')
        native.prepend(u"\\\\?\\");
    else if (native.startsWith(u"\\\\") && !native.startsWith(u"\\\\?\\") && !native.startsWith(u"\\\\.\\"))
        native = u"\\\\?\\UNC\\"_s + native.mid(2);
    return native.toStdWString();
}

// A CRT descriptor around a handle, for QFile; takes the handle over, also when it fails.
int descriptorOf(HANDLE handle)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

// Opens file on a CRT descriptor; takes the descriptor over, also when it fails.
bool openOn(QFile &file, int descriptor)
{
    if (descriptor < 0)
        return false;
    if (file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return true;
    _close(descriptor);
    return false;
}

// Standard output, or a device or pipe found at the name: written where it is.
class InPlaceTarget final : public OutputTarget
{
public:
    bool open(int descriptor) { return openOn(m_file, descriptor); }
    QFileDevice &device() override { return m_file; }
    bool commit() override { return true; }

private:
    QFile m_file;
};

// A regular file, or a new one: written to a temporary file beside it, flushed to the medium,
// and put in its place in one step.
class ReplacingTarget final : public OutputTarget
{
public:
    ReplacingTarget(std::wstring target, std::wstring temporary, bool replaces)
        : m_target(std::move(target)), m_temporary(std::move(temporary)), m_replaces(replaces)
    {
        setPending(m_temporary);
    }
    ~ReplacingTarget() override
    {
        if (m_committed)
            return;
        m_file.close();
        const PendingLock lock;
        DeleteFileW(m_temporary.c_str());
        g_hasPending = false;
    }
    ReplacingTarget(const ReplacingTarget &) = delete;
    ReplacingTarget &operator=(const ReplacingTarget &) = delete;

    bool open(int descriptor) { return openOn(m_file, descriptor); }
    QFileDevice &device() override { return m_file; }
    bool commit() override
    {
        // The bytes reach the medium before the name does, so a power cut leaves the old file
        // or the new one.
        const bool flushed = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle()))) != 0;
        m_file.close();
        if (!flushed)
            return false;
        const PendingLock lock;
        // ReplaceFileW keeps what the old file had beyond its bytes (attributes, access rights,
        // creation time); where it cannot (another volume's rules, a file just removed), the
        // plain rename does the same step without them. The attributes the user sees (hidden,
        // system, not indexed) are set again after either, for systems whose ReplaceFileW
        // leaves them behind.
        const DWORD oldAttributes = m_replaces ? GetFileAttributesW(m_target.c_str()) : INVALID_FILE_ATTRIBUTES;
        const bool replaced = m_replaces
            && ReplaceFileW(m_target.c_str(), m_temporary.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
                != 0;
        if (!replaced
            && !MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        m_committed = true;
        g_hasPending = false;
        if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
            constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            const DWORD now = GetFileAttributesW(m_target.c_str());
            if (now != INVALID_FILE_ATTRIBUTES && (now & kKept) != (oldAttributes & kKept))
                SetFileAttributesW(m_target.c_str(), (now & ~kKept) | (oldAttributes & kKept));
        }
        return true;
    }

private:
    QFile m_file;
    std::wstring m_target;
    std::wstring m_temporary;
    bool m_replaces;
    bool m_committed = false;
};

QString randomSuffix()
{
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix.append(QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))]));
    return suffix;
}

// The start of a temporary name: the target's own name, shortened by whole characters.
QString temporaryBase(QString name)
{
    while (name.size() > kMaxBaseUnits)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return name;
}

// A file to be replaced (replaces set) or made at target, a full path: a new temporary file
// beside it. It may be removed while open, so that the console's handler can take it away.
std::unique_ptr<OutputTarget> openReplacing(const QString &target, bool replaces)
{
    const QFileInfo info(target);
    const QString base = info.absolutePath() + u'/' + temporaryBase(info.fileName()) + u'.';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::wstring temporary = systemName(base + randomSuffix());
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return nullptr;
        }
        auto replacing = std::make_unique<ReplacingTarget>(systemName(target), temporary, replaces);
        if (!replacing->open(descriptorOf(handle)))
            return nullptr;
        return replacing;
    }
    return nullptr;
}

std::unique_ptr<OutputTarget> inPlace(int descriptor)
{
    auto target = std::make_unique<InPlaceTarget>();
    if (!target->open(descriptor))
        return nullptr;
    return target;
}

// The file a symbolic link leads to, as a full path; the link itself stays.
QString finalPath(HANDLE file)
{
    wchar_t buffer[kMaxPathUnits];
    const DWORD length = GetFinalPathNameByHandleW(file, buffer, kMaxPathUnits, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= kMaxPathUnits)
        return QString();
    QString path = QString::fromWCharArray(buffer, qsizetype(length));
    if (path.startsWith(u"\\\\?\\UNC\\"))
        return u"\\\\"_s + path.mid(8);
    if (path.startsWith(u"\\\\?\\"))
        return path.mid(4);
    return path;
}

// What exists at the name, opened without any access so that nothing is changed by looking.
struct Found
{
    bool exists = false;
    bool isDiskFile = false;
    bool isFolder = false;
    bool isReadOnly = false;
    QString linkTarget; // the file a symbolic link at the name leads to; empty for no link
};

std::optional<Found> look(const std::wstring &name)
{
    Found found;
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return found;
        return std::nullopt;
    }
    found.exists = true;
    found.isDiskFile = GetFileType(file) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION information;
    if (found.isDiskFile && GetFileInformationByHandle(file, &information)) {
        found.isFolder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        found.isReadOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    const DWORD ownAttributes = GetFileAttributesW(name.c_str());
    if (ownAttributes != INVALID_FILE_ATTRIBUTES && (ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        found.linkTarget = finalPath(file);
    CloseHandle(file);
    return found;
}

// True when the file may be opened for writing now: not held by a program that shares no
// writing, and the user has the right. Opening changes nothing.
bool isWritable(const std::wstring &name)
{
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

std::unique_ptr<OutputTarget> openOutputTarget(const QString &fileName)
{
    if (fileName == QStringView(OutputFile::kStandardOutput)) {
        // A copy of the handle, so closing the report leaves the process's own standard output
        // open; bytes, with no LF to CR LF translation.
        HANDLE copy = nullptr;
        const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        if (standardOutput == nullptr || standardOutput == INVALID_HANDLE_VALUE
            || !DuplicateHandle(GetCurrentProcess(), standardOutput, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS))
            return nullptr;
        return inPlace(descriptorOf(copy));
    }
    if (fileName.isEmpty() || fileName.endsWith(u'/') || fileName.endsWith(u'\\'))
        return nullptr;
    const std::wstring name = systemName(fileName);
    const std::optional<Found> found = look(name);
    if (!found)
        return nullptr;
    if (!found->exists)
        return openReplacing(QFileInfo(fileName).absoluteFilePath(), false);
    if (found->isFolder)
        return nullptr;
    if (!found->isDiskFile) {
        // A device (NUL, a serial port) or a named pipe: written into, never replaced.
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return nullptr;
        return inPlace(descriptorOf(handle));
    }
    // A file the user may not write, or that another program holds open for itself, is refused
    // before anything is made, as writing it directly would be.
    if (found->isReadOnly || !isWritable(name))
        return nullptr;
    // The file at the end of a symbolic link is replaced, and the link stays.
    const QString target = found->linkTarget.isEmpty() ? QFileInfo(fileName).absoluteFilePath() : found->linkTarget;
    return openReplacing(target, true);
}

void discardPendingOutput() noexcept
{
    const PendingLock lock;
    if (g_hasPending) {
        g_hasPending = false;
        DeleteFileW(g_pendingPath);
    }
}
