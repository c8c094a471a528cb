/*
 * Runs work on a std::thread that is detached at once; a thread that cannot start throws
 * std::system_error, which is caught and returned as false.
 */
#include "platform/os/detachedthread.h"

#include <system_error>
#include <thread>

bool startDetachedThread(std::function<void()> work)
{
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}
