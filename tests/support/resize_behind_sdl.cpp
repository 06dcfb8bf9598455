/*
 * Resizes a form's X11 window with a direct Xlib request, then polls the server until its geometry
 * matches.
 */
#include "resize_behind_sdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

bool resizeBehindSDL(const platform::TForm& form, int width, int height) {
    SDL_SysWMinfo info;
    // SDL reads the version from the structure to know its layout, so it must be set before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(form.nativeWindow()), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // At most 500 tries 10 ms apart, about five seconds. XGetGeometry is a round trip, which also
    // flushes the resize request.
    for (int attempt = 0; attempt < 500; ++attempt) {
        Window root;
        int x, y;
        unsigned w = 0, h = 0, border, depth;
        XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth);
        if (static_cast<int>(w) == width && static_cast<int>(h) == height) return true;
        usleep(10'000);
    }
    return false;
}
