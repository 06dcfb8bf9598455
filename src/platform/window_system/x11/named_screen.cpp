#include <X11/Xlib.h>

#include "platform/window_system/x11/x11.h"

namespace platform::detail::x11 {

void keepToTheNamedScreen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    // SDL lists the monitors of every screen of the server, the first screen's first (unless the
    // named screen has a primary monitor), and as they all begin at 0, 0, it opens every window on
    // the first screen whatever DISPLAY names. Without RandR it lists the named screen alone.
    if (ScreenCount(display) > 1 && DefaultScreen(display) != 0) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    XCloseDisplay(display);
}

}  // namespace platform::detail::x11
