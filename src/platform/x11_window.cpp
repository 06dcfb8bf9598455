#include "x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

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

bool windowManagerSupports(Display* display, Atom feature) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        auto* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == feature;
    }
    if (data) XFree(data);
    return found;
}

bool readExtents(Display* display, Window xwindow, Atom property, FrameExtents& out) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(display, xwindow, property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                 &after, &data) == Success &&
              data && count == 4;
    if (ok) {
        auto* v = reinterpret_cast<long*>(data);
        out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return ok;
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
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool running = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &count, &after, &data) == Success &&
                   data && count == 1;
    if (data) XFree(data);
    return running;
}

bool waitForInput(SDL_Window* window, int timeoutMs) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    // Events already read from the connection would not wake the wait.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);  // a signal ends it early too, and its quit request is read next
    return true;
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
