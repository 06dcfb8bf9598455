#include <X11/Xatom.h>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

void markAsDialog(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, xwindow, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog),
                    1);
    // A dialog frame (the Motif hints that window managers read for the frame's buttons): a title
    // with its menu and the close box, no minimise or maximise button, no resizing border.
    constexpr long kFunctions = 1, kDecorations = 2;           // which fields are given
    constexpr long kMove = 4, kClose = 32;                     // functions
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;        // decorations
    long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
}

void setTransientFor(SDL_Window* window, SDL_Window* owner) {
    Display* display;
    Window xwindow, xowner = 0;
    if (!x11Of(window, display, xwindow)) return;
    if (!owner || !x11Of(owner, display, xowner)) xowner = DefaultRootWindow(display);
    XSetTransientForHint(display, xwindow, xowner);
    XFlush(display);
}

}  // namespace platform::detail::x11
