#include "platform/consoletext.h"

#include <string>

#include <windows.h>

namespace {

bool isOpen(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// True for a handle that leads somewhere: a redirection the caller made. A window program
// may also inherit a console handle's value that means nothing until it takes the console.
bool isRedirected(HANDLE handle)
{
    if (!isOpen(handle))
        return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// A standard stream, opened on the console just taken.
void openOnConsole(DWORD stream, const wchar_t *device, DWORD access)
{
    const HANDLE handle = CreateFileW(device, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (isOpen(handle))
        SetStdHandle(stream, handle);
}

} // namespace

void writeConsoleText(ConsoleStream stream, const QString &text)
{
    const HANDLE handle = GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!isOpen(handle) || text.isEmpty())
        return;
    const auto *characters = reinterpret_cast<const wchar_t *>(text.utf16());
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // The console has a line of its own for "\n"; the characters go as they are.
        DWORD written = 0;
        WriteConsoleW(handle, characters, DWORD(text.size()), &written, nullptr);
        return;
    }
    // Redirected: what `type`, `more` and PowerShell read it with is the console's code page;
    // a program started from no console at all writes the ANSI code page, as Notepad reads it.
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0)
        codePage = GetACP();
    const int length = WideCharToMultiByte(codePage, 0, characters, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return;
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(codePage, 0, characters, int(text.size()), bytes.data(), length, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

void useCallersConsole()
{
    // Looked at before the console is taken: what the caller redirected stays redirected.
    const bool input = isRedirected(GetStdHandle(STD_INPUT_HANDLE));
    const bool output = isRedirected(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool error = isRedirected(GetStdHandle(STD_ERROR_HANDLE));
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!input)
        openOnConsole(STD_INPUT_HANDLE, L"CONIN$", GENERIC_READ | GENERIC_WRITE);
    if (!output)
        openOnConsole(STD_OUTPUT_HANDLE, L"CONOUT$", GENERIC_READ | GENERIC_WRITE);
    if (!error)
        openOnConsole(STD_ERROR_HANDLE, L"CONOUT$", GENERIC_READ | GENERIC_WRITE);
}
