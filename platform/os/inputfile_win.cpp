#include "platform/inputfile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows opens its pipes and devices without waiting for a writer, so a file is opened as it
// is. Standard input is a copy of the process's handle, read as bytes: an archive's CR LF and
// its bytes past a Ctrl+Z stay as they are, and closing the copy leaves the stream open.
bool InputFile::open()
{
    if (m_fileName == QStringView(kStandardInput)) {
        const HANDLE standardInput = GetStdHandle(STD_INPUT_HANDLE);
        HANDLE copy = nullptr;
        if (standardInput == nullptr || standardInput == INVALID_HANDLE_VALUE
            || !DuplicateHandle(GetCurrentProcess(), standardInput, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS))
            return false;
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_RDONLY | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(copy);
            return false;
        }
        if (m_file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            return true;
        _close(descriptor);
        return false;
    }
    m_file.setFileName(m_fileName);
    return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 InputFile::read(char *data, qint64 maxBytes)
{
    return m_file.read(data, maxBytes);
}
