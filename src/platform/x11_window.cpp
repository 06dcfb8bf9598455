#include "x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <ctime>
#include <vector>

namespace platform::detail {

namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// The 32-bit items (at most `most`) of a window's property of the given type; none when it is not set.
// Xlib hands 32-bit items over as longs.
std::vector<long> propertyItems(Display* display, Window xwindow, Atom property, Atom type, long most) {
    Atom actualType;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, xwindow, property, 0, most, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

bool windowManagerSupports(Display* display, Atom feature) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    for (long atom : propertyItems(display, DefaultRootWindow(display), supported, XA_ATOM, 4096))
        if (static_cast<Atom>(atom) == feature) return true;
    return false;
}

bool readExtents(Display* display, Window xwindow, Atom property, FrameExtents& out) {
    std::vector<long> v = propertyItems(display, xwindow, property, XA_CARDINAL, 4);
    if (v.size() != 4) return false;
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

}  // namespace

FrameExtents requestFrameExtents(SDL_Window* window) {
    FrameExtents extents;
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return extents;
    Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (!windowManagerSupports(display, request)) return extents;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    // The window manager answers by setting the property; give it up to half a second.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (readExtents(display, xwindow, property, extents)) break;
        SDL_Delay(2);
    }
    return extents;
}

void markAsDialog(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, xwindow, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog),
                    1);
    // A dialog frame (the Motif hints that window managers read for the frame's buttons): a title
    // with its menu and the close box, no minimise or maximise button, no resizing border.
    constexpr long kFunctions = 1, kDecorations = 2;           // which fields are given
    constexpr long kMove = 4, kClose = 32;                     // functions
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;        // decorations
    long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
}

void setTransientFor(SDL_Window* window, SDL_Window* owner) {
    Display* display;
    Window xwindow, xowner = 0;
    if (!x11Of(window, display, xwindow)) return;
    if (!owner || !x11Of(owner, display, xowner)) xowner = DefaultRootWindow(display);
    XSetTransientForHint(display, xwindow, xowner);
    XFlush(display);
}

bool windowManagerRunning(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return true;  // elsewhere the compositor manages windows
    return runningWindowManager(window) != 0;
}

unsigned long runningWindowManager(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return 0;
    // The root window names the window manager's check window, which names itself while the
    // window manager runs; a window manager that has gone leaves the root's property behind, naming
    // a window that no longer exists (reading it is an error, which is let go: no items).
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    std::vector<long> named = propertyItems(display, DefaultRootWindow(display), check, XA_WINDOW, 1);
    if (named.size() != 1) return 0;
    std::vector<long> itself = propertyItems(display, static_cast<Window>(named[0]), check, XA_WINDOW, 1);
    return itself.size() == 1 && itself[0] == named[0] ? static_cast<unsigned long>(named[0]) : 0;
}

bool holdsKeyboard(SDL_Window* window) {
    Display* display;
    Window xwindow, focus = 0;
    if (!x11Of(window, display, xwindow)) return true;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    return focus == xwindow;
}

void giveKeyboard(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable) return;
    XRaiseWindow(display, xwindow);
    XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    XFlush(display);
}

bool waitForInput(SDL_Window* window, long long timeoutNs) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    // Events already read from the connection would not wake the wait.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // To the nanosecond: a wait in whole milliseconds would end up to one after the deadline. A
    // signal ends it early too, and its quit request is read next.
    const timespec timeout{static_cast<time_t>(timeoutNs / 1'000'000'000),
                           static_cast<long>(timeoutNs % 1'000'000'000)};
    ppoll(&connection, 1, timeoutNs < 0 ? nullptr : &timeout, nullptr);
    return true;
}

bool keyDownNow(SDL_Window* window, SDL_Keycode key) {
    KeySym symbol = NoSymbol;
    switch (key) {
        case SDLK_RETURN: symbol = XK_Return; break;
        case SDLK_KP_ENTER: symbol = XK_KP_Enter; break;
        case SDLK_ESCAPE: symbol = XK_Escape; break;
        case SDLK_SPACE: symbol = XK_space; break;
        default: return false;
    }
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) return false;
    char keys[32];
    XQueryKeymap(display, keys);
    return (keys[code / 8] >> (code % 8)) & 1;
}

void setBackgroundColour(SDL_Window* window, unsigned rgb) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    XColor colour{};
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes) || !XAllocColor(display, attributes.colormap, &colour))
        return;
    XSetWindowBackground(display, xwindow, colour.pixel);
    XFlush(display);
}

}  // namespace platform::detail
