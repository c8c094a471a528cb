#pragma once

#include <functional>

// Runs work on a new thread that nobody joins: it ends by itself when work returns, and the
// program may exit while it still runs. False when the system cannot start a thread; work is
// not run then. An exception leaving work ends the program, so work catches its own.
bool startDetachedThread(std::function<void()> work);
