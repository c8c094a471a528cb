#include "platform/samefile.h"

#include <QDir>

#include <string>

#include <windows.h>

namespace {

// The volume and index of the file behind a standard stream's handle; false for a console,
// a pipe or a closed stream.
bool streamIdentity(DWORD stream, BY_HANDLE_FILE_INFORMATION &identity)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK
        && GetFileInformationByHandle(handle, &identity) != 0;
}

// The volume and index that name a file whatever its path; false when it cannot be opened.
bool fileIdentity(const QString &fileName, BY_HANDLE_FILE_INFORMATION &identity)
{
    if (fileName == QStringView(kStandardInputFile))
        return streamIdentity(STD_INPUT_HANDLE, identity);
    if (fileName == QStringView(kStandardOutputFile))
        return streamIdentity(STD_OUTPUT_HANDLE, identity);
    // No access rights asked: reading the identity needs none, and a file open elsewhere is fine.
    const std::wstring name = QDir::toNativeSeparators(fileName).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), 0,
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
