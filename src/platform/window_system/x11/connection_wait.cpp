#include <poll.h>

#include <ctime>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

void waitForInput(SDL_Window* window, long long timeoutNs) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    // Events already read from the connection would not wake the wait.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // To the nanosecond: a wait in whole milliseconds would end up to one after the deadline. A
    // signal ends it early too, and its quit request is read next.
    const timespec timeout{static_cast<time_t>(timeoutNs / 1'000'000'000),
                           static_cast<long>(timeoutNs % 1'000'000'000)};
    ppoll(&connection, 1, timeoutNs < 0 ? nullptr : &timeout, nullptr);
}

}  // namespace platform::detail::x11
