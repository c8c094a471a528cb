#include "platform/os/detachedthread.h"

#include <memory>

#include <process.h>
#include <windows.h>

namespace {

unsigned __stdcall runWork(void *argument)
{
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()> *>(argument));
    (*work)();
    return 0;
}

} // namespace

// The thread is the system's own rather than a detached std::thread: MinGW's thread library
// now and then loses a detached thread that starts while another process starts (seen as a
// thread whose work never ran), where a thread of the system's never failed to run.
bool startDetachedThread(std::function<void()> work)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    const uintptr_t thread = _beginthreadex(nullptr, 0, &runWork, owned.get(), 0, nullptr);
    if (thread == 0)
        return false;
    owned.release();
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}
