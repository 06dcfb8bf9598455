#include <X11/Xatom.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

unsigned long runningWindowManager(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return 0;
    // The root window names the window manager's check window, which names itself while the
    // window manager runs; a window manager that has gone leaves the root's property behind, naming
    // a window that no longer exists (reading it is an error about another client's window, which is
    // let go: no items).
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    std::vector<long> named = propertyItems(display, DefaultRootWindow(display), check, XA_WINDOW, 1);
    if (named.size() != 1) return 0;
    std::vector<long> itself = propertyItems(display, static_cast<Window>(named[0]), check, XA_WINDOW, 1);
    return itself.size() == 1 && itself[0] == named[0] ? static_cast<unsigned long>(named[0]) : 0;
}

unsigned long windowManagerOf(SDL_Window* window) {
    if (unsigned long announced = runningWindowManager(window)) return announced;
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return 0;
    // One that announces nothing (twm) is still the one client that redirects the root's children.
    XWindowAttributes root;
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
        (root.all_event_masks & SubstructureRedirectMask))
        return kUnannouncedWindowManager;
    return 0;
}

void askToMaximise(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    // The window manager's own request (_NET_WM_STATE), which it takes for a window it manages
    // whether it has mapped it yet or not; SDL, which would only set the property on a window not
    // mapped, learns of the new state from the property the window manager sets.
    constexpr long kAdd = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kAdd;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

}  // namespace platform::detail::x11
