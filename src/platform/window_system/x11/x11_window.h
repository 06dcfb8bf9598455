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

// Requests that the X server may refuse for reasons outside the program, made under a
// LetGoXErrors scope. Their errors are let go: x_errors.cpp says why for each kind.
enum class Refusable {
    kFocus,              // X_SetInputFocus: BadMatch, BadWindow
    kOptionalExtension,  // any request of an extension (major opcode 128 and up): any error
};

// While one lives, the requests made on `display` are of the kind given, and the errors of that
// kind that they raise are let go; any other error is judged as ever (x_errors.cpp). An error comes
// back after its request, often after the scope has ended: each is told to its request by its
// serial number, so that it is let go however late it is read, and no other request's error is
// let go for coming while a scope is open.
class LetGoXErrors {
public:
    LetGoXErrors(Display* display, Refusable kind);
    ~LetGoXErrors();
    LetGoXErrors(const LetGoXErrors&) = delete;
    LetGoXErrors& operator=(const LetGoXErrors&) = delete;

private:
    unsigned long id_;
};

}  // namespace platform::detail::x11
