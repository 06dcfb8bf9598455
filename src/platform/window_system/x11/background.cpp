/*
 * Sets the colour the X server itself fills exposed parts of a window with, by allocating it in
 * the window's own colormap.
 */
#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

void setBackgroundColour(SDL_Window* window, unsigned rgb) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    XColor colour{};
    // Times 257 widens 8 bits to X's 16 by repeating the byte: 0x80 becomes 0x8080, 0xFF becomes
    // 0xFFFF.
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes) || !XAllocColor(display, attributes.colormap, &colour))
        return;
    XSetWindowBackground(display, xwindow, colour.pixel);
    XFlush(display);
}

}  // namespace platform::detail::x11
