/*
 * Reads the server's map of pressed keys, which does not depend on focus, for the four keys it
 * translates.
 */
#include <X11/keysym.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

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
    // Zero means that no key on the current layout gives the symbol.
    if (code == 0) return false;
    char keys[32];
    XQueryKeymap(display, keys);
    // One bit per key code: code 36 is bit 4 of byte 4.
    return (keys[code / 8] >> (code % 8)) & 1;
}

}  // namespace platform::detail::x11
