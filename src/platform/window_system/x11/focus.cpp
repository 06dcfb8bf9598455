#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

bool holdsKeyboard(SDL_Window* window) {
    Display* display;
    Window xwindow, focus = 0;
    if (!x11Of(window, display, xwindow)) return true;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    return focus == xwindow;
}

bool keyboardHeldByNoWindow(SDL_Window* window) {
    Display* display;
    Window xwindow, focus = 0;
    if (!x11Of(window, display, xwindow)) return false;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    // Focus on the root or on the window manager's check window counts as nobody's, since no
    // ordinary window gets the keys then.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(display) ||
           focus == runningWindowManager(window);
}

void giveKeyboard(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable) return;
    XRaiseWindow(display, xwindow);
    {
        // Viewable a moment ago, it may not be when the server comes to the request: a window
        // manager that is putting it into a frame has unmapped it meanwhile.
        LetGoXErrors refused(display, Refusable::kFocus);
        XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    }
    XFlush(display);
}

void askForFocus(SDL_Window* window, const std::function<void()>& request) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return request();
    LetGoXErrors refused(display, Refusable::kFocus);
    request();
}

}  // namespace platform::detail::x11
