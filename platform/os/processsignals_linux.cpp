#include "platform/processsignals.h"

#include "platform/os/outputtarget.h"

#include <csignal>

#include <unistd.h>

namespace {

constexpr int kTermination[] = {SIGTERM, SIGINT, SIGHUP};

// Runs inside a signal handler: only async-signal-safe calls.
void endWithoutOutput(int signal)
{
    discardPendingOutput();
    ::_exit(128 + signal);
}

} // namespace

void ignoreFileSizeSignal()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

void removeOutputOnTermination()
{
    struct sigaction ending = {};
    ending.sa_handler = endWithoutOutput;
    sigemptyset(&ending.sa_mask);
    // One handler at a time: a second signal waits until the first has ended the process.
    for (const int signal : kTermination)
        sigaddset(&ending.sa_mask, signal);
    for (const int signal : kTermination) {
        // A signal ignored by whoever started the process (nohup) stays ignored.
        struct sigaction previous = {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &ending, nullptr);
    }
}
