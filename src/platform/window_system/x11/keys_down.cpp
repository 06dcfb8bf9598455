/*
 * Asks the X server itself whether one of four keys is down: the SDL key becomes an X symbol, then
 * a key code, whose bit is read from the server's key map.
 */
#include <X11/Xlib.h>

#include "platform/devices/key_codes.h"
#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

// X's symbol of a key, from the one table of key symbols.
KeySym symbolOf(SDL_Keycode key) {
    for (const KeySymbol& s : keySymbols())
        if (s.sdl == key) return s.x.empty() ? static_cast<KeySym>(s.sdl) : XStringToKeysym(s.x.c_str());
    return NoSymbol;
}

}  // namespace

bool keyDownNow(SDL_Window* window, SDL_Keycode key) {
    if (key != SDLK_RETURN && key != SDLK_KP_ENTER && key != SDLK_ESCAPE && key != SDLK_SPACE) return false;
    const KeySym symbol = symbolOf(key);
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    KeyCode code = XKeysymToKeycode(display, symbol);
    // No key on this keyboard gives the symbol.
    if (code == 0) return false;
    char keys[32];
    XQueryKeymap(display, keys);
    // Key code 36 is bit 4 of byte 4.
    return (keys[code / 8] >> (code % 8)) & 1;
}

}  // namespace platform::detail::x11
