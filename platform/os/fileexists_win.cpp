#include "platform/fileexists.h"

#include <QDir>

#include <windows.h>

namespace {

// While alive, this thread's file calls answer "no" for a drive without a medium (an empty card
// reader, a floppy drive) instead of raising Windows' "no disk" box and waiting for the user.
// Thread by thread, so that tests run on worker threads keep the same rule.
class NoCriticalErrorBoxes
{
public:
    NoCriticalErrorBoxes()
    {
        m_restore = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &m_previous) != 0;
    }
    ~NoCriticalErrorBoxes()
    {
        if (m_restore)
            SetThreadErrorMode(m_previous, nullptr);
    }
    NoCriticalErrorBoxes(const NoCriticalErrorBoxes &) = delete;
    NoCriticalErrorBoxes &operator=(const NoCriticalErrorBoxes &) = delete;

private:
    DWORD m_previous = 0;
    bool m_restore = false;
};

} // namespace

bool isExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const NoCriticalErrorBoxes quiet;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Opening follows symbolic links to what they name; no access is asked, so a file another
    // program holds open counts too. A folder opens only with backup semantics, and is then
    // told apart by its attributes; a device (NUL, COM1) is no disk file.
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool isFile = GetFileType(file) == FILE_TYPE_DISK
        && GetFileInformationByHandle(file, &information) != 0
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(file);
    return isFile;
}
