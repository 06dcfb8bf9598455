/*
 * Finds the size of a window's frame in two ways. One asks the window manager to announce it in a
 * property and polls for the answer, which works before the window is mapped; the other climbs the
 * window tree to the frame and compares its rectangle with the client's.
 */
#include <X11/Xatom.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

// Writes `out` only when all four values are there, so a caller that polls keeps its initial
// extents until the answer is complete.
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
    // A window manager that does not list the request would never answer, and the loop below would
    // run its full half second for nothing.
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

bool measureFrame(SDL_Window* window, SDL_Rect& outer, FrameExtents& extents) {
    extents = {};
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    // The frame is the window manager's top-level window that holds the client, a child of the root.
    Window frame = xwindow, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Climbs one parent at a time, as a frame may nest several windows around the client. Xlib
    // allocates the child list on each call, so it is freed on every turn.
    while (XQueryTree(display, frame, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        children = nullptr;
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    if (frame == xwindow) return false;  // not reparented: no frame
    Window ignored;
    int frameX, frameY, clientX, clientY;
    unsigned frameW, frameH, frameBorder, clientW, clientH, border, depth;
    // The order matters: XGetGeometry gives the client's position relative to its parent, which
    // XTranslateCoordinates then overwrites with the position on the root.
    if (!XGetGeometry(display, frame, &ignored, &frameX, &frameY, &frameW, &frameH, &frameBorder, &depth) ||
        !XGetGeometry(display, xwindow, &ignored, &clientX, &clientY, &clientW, &clientH, &border, &depth) ||
        !XTranslateCoordinates(display, xwindow, root, 0, 0, &clientX, &clientY, &ignored))
        return false;
    // The frame's own border lies outside its geometry.
    const int outerX = frameX, outerY = frameY;
    const int outerW = static_cast<int>(frameW + 2 * frameBorder), outerH = static_cast<int>(frameH + 2 * frameBorder);
    extents.left = clientX - outerX;
    extents.top = clientY - outerY;
    // With the frame at x 100, 400 wide with a border of 2, outerW is 404; a client at x 106, 392
    // wide, leaves 6 on the left and 504 - 498 = 6 on the right.
    extents.right = outerX + outerW - (clientX + static_cast<int>(clientW));
    extents.bottom = outerY + outerH - (clientY + static_cast<int>(clientH));
    outer = {outerX, outerY, outerW, outerH};
    return true;
}

}  // namespace platform::detail::x11
