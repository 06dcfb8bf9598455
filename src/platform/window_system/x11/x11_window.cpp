/*
 * Leads from an SDL window to its X11 connection and window, and reads window properties in one
 * request each, which the window manager's feature list is looked up through.
 */
#include "platform/window_system/x11/x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstring>

#include "platform/window_system/x11/x11.h"

namespace platform::detail::x11 {

bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL fills the structure by the version found in it, so this must come before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

bool isX11Window(SDL_Window* window) {
    Display* display;
    Window xwindow;
    return x11Of(window, display, xwindow);
}

bool isX11SystemEvent(const SDL_Event& event) {
    return event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11;
}

bool isX11Driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The name is null until a video driver is started.
    return driver && std::strcmp(driver, "x11") == 0;
}

// Xlib hands 32-bit items over as longs.
std::vector<long> propertyItems(Display* display, Window xwindow, Atom property, Atom type, long most) {
    Atom actualType;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::vector<long> items;
    // Offset and length count 32-bit units, so `most` is a number of items; a property of another
    // type gives none.
    if (XGetWindowProperty(display, xwindow, property, 0, most, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<long*>(data);
        items.assign(values, values + count);
    }
    // Xlib may allocate data even when there are no items, so it is freed outside the branch.
    if (data) XFree(data);
    return items;
}

bool windowManagerSupports(Display* display, Atom feature) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    // A feature listed after the first 4096 atoms is not found.
    for (long atom : propertyItems(display, DefaultRootWindow(display), supported, XA_ATOM, 4096))
        if (static_cast<Atom>(atom) == feature) return true;
    return false;
}

}  // namespace platform::detail::x11
