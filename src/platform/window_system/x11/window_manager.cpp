#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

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
    ExpectedXError gone(X_GetProperty, BadWindow);
    std::vector<long> itself = propertyItems(display, static_cast<Window>(named[0]), check, XA_WINDOW, 1);
    return itself.size() == 1 && itself[0] == named[0] ? static_cast<unsigned long>(named[0]) : 0;
}

}  // namespace platform::detail::x11
