#pragma once

#include <functional>

class QWidget;

// Whether the windowing system maximises a window that asks for it: always on Windows and
// on every platform but X11; on an X server only while a window manager runs that supports
// the maximised state.
bool windowManagerMaximises();

// Shows the top-level window maximised. Its present geometry is the one a window manager
// restores it to; where nothing maximises windows, the window is given the screen's
// available area itself.
void showMaximisedOnScreen(QWidget &window);

// Runs the action from the event loop once the shown top-level window is on screen (exposed),
// and so has the geometry the window manager gave it, a maximised one included: the window
// manager sizes a window before it maps it. At once from the event loop when the window is on
// screen already; never when the window is destroyed first.
void whenOnScreen(QWidget &window, std::function<void()> action);
