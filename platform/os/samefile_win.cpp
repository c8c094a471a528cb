#include "platform/samefile.h"

#include <windows.h>

namespace {

// The volume and index that name a file whatever its path; false when it cannot be opened.
bool fileIdentity(const QString &fileName, BY_HANDLE_FILE_INFORMATION &identity)
{
    // No access rights asked: reading the identity needs none, and a file open elsewhere is fine.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &identity) != 0;
    CloseHandle(file);
    return known;
}

} // namespace

bool isSameFile(const QString &first, const QString &second)
{
    BY_HANDLE_FILE_INFORMATION one;
    BY_HANDLE_FILE_INFORMATION other;
    return fileIdentity(first, one) && fileIdentity(second, other)
        && one.dwVolumeSerialNumber == other.dwVolumeSerialNumber
        && one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}
