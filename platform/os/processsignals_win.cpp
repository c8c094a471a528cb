#include "platform/processsignals.h"

#include "platform/os/outputtarget.h"

#include <windows.h>

namespace {

// The codes a shell gives a process ended by the matching signal elsewhere: Ctrl+C and
// Ctrl+Break as SIGINT (2), a closed console, a logoff or a shutdown as SIGHUP (1).
constexpr UINT kInterruptedCode = 128 + 2;
constexpr UINT kHungUpCode = 128 + 1;

// Runs on a thread of its own that Windows starts for the event. The process ends at once, as
// a signal would end it: no buffered bytes are written after the temporary file has gone.
BOOL WINAPI endWithoutOutput(DWORD event)
{
    UINT code = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        code = kInterruptedCode;
        break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        code = kHungUpCode;
        break;
    default:
        return FALSE;
    }
    discardPendingOutput();
    TerminateProcess(GetCurrentProcess(), code);
    return TRUE;
}

} // namespace

// Windows has no file size limit of a process: a full medium fails the write itself.
void ignoreFileSizeSignal()
{
}

void removeOutputOnTermination()
{
    // A process started with Ctrl+C switched off (a new process group) keeps it off, as a signal
    // ignored by whoever started the process stays ignored elsewhere.
    SetConsoleCtrlHandler(endWithoutOutput, TRUE);
}
