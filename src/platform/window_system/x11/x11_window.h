#pragma once
// What the X11 files share: the X11 side of an SDL window and the reading of window properties.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <vector>

namespace platform::detail::x11 {

// The display connection and window of an SDL window of the X11 driver; false for any other.
bool x11Of(SDL_Window* window, Display*& display, Window& xwindow);

// The 32-bit items (at most `most`) of a window's property of the given type; none when it is not set.
std::vector<long> propertyItems(Display* display, Window xwindow, Atom property, Atom type, long most);

// Whether the running window manager announces the feature in the root window's _NET_SUPPORTED.
bool windowManagerSupports(Display* display, Atom feature);

// While one lives, the request (its major opcode, such as X_GetProperty) may fail with that error for
// reasons outside the program, such as a window of another client that has gone; that error is let
// go. Any other X error ends the program (x_errors.cpp). An error comes back later than its request
// unless the request waits for a reply: sync within the scope for one that does not.
class ExpectedXError {
public:
    ExpectedXError(int request, int error);
    ~ExpectedXError();
    ExpectedXError(const ExpectedXError&) = delete;
    ExpectedXError& operator=(const ExpectedXError&) = delete;
};

}  // namespace platform::detail::x11
