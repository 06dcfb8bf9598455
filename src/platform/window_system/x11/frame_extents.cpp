#include <X11/Xatom.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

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

}  // namespace platform::detail::x11
