// Preloaded into the game: the X server refuses one of its requests, as a server out of memory or
// a desktop that changes under the game would. Each variable names one refusal:
// - QUORRIN_REFUSED_WINDOW=N: the N-th of the game's windows (those larger than 32 x 32 made on a
//   screen's root: SDL's own, for looking at OpenGL and for the clipboard, are no larger) is asked
//   for with a width of 0, which the server refuses with BadValue on X_CreateWindow, as it would
//   refuse it with BadAlloc.
// - QUORRIN_REFUSED_WHILE_OPENING=1: such a window is asked for as SDL opens the display (when it
//   names its first atom, WM_PROTOCOLS), and its error read there.
// - QUORRIN_REFUSED_WHILE_CLOSING=1: such a window is asked for as the connection of the game's
//   windows closes at the end, where its error is read.
// - QUORRIN_REFUSED_MAIN_WINDOW_GC=1: the first GC made on the first of the game's windows (the
//   main window, whose GCs Mesa makes as its context is first made current there, under SDL's
//   error handler) is asked for on a drawable that does not exist: BadDrawable on X_CreateGC.
// - QUORRIN_REFUSED_FOCUS=1: the first request for the keyboard focus names a window that has just
//   gone: BadWindow on X_SetInputFocus.
// - QUORRIN_REFUSED_RANDR_EVENTS=1: the game's own selection of RandR's events is refused, as by a
//   server without them.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

using CreateWindowCall = Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                                    unsigned long, XSetWindowAttributes*);

template <typename Call>
Call real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

bool asked(const char* variable) {
    const char* value = std::getenv(variable);
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<int> made{0};
Display* gameDisplay = nullptr;  // the connection of the game's windows
Window mainWindow = 0;           // the first of the game's windows

bool isRoot(Display* display, Window parent) {
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == parent) return true;
    return false;
}

// A window the server refuses (a width of 0), its error read at once.
void refuseAWindow(Display* display) {
    XSetWindowAttributes attributes{};
    real<CreateWindowCall>("XCreateWindow")(display, DefaultRootWindow(display), 0, 0, 0, 10, 0, CopyFromParent,
                                            InputOutput, CopyFromParent, 0, &attributes);
    XSync(display, False);
}

}  // namespace

extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width, unsigned height,
                                unsigned border, int depth, unsigned windowClass, Visual* visual,
                                unsigned long mask, XSetWindowAttributes* attributes) {
    const bool large = isRoot(display, parent) && (width > 32 || height > 32);
    const char* refused = std::getenv("QUORRIN_REFUSED_WINDOW");
    if (refused && large && ++made == std::atoi(refused)) width = 0;
    Window w = real<CreateWindowCall>("XCreateWindow")(display, parent, x, y, width, height, border, depth,
                                                        windowClass, visual, mask, attributes);
    if (large && !mainWindow) {
        gameDisplay = display;
        mainWindow = w;
    }
    return w;
}

extern "C" Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
    static std::atomic<bool> done{false};
    Atom atom = real<Atom (*)(Display*, const char*, Bool)>("XInternAtom")(display, name, onlyIfExists);
    if (asked("QUORRIN_REFUSED_WHILE_OPENING") && std::strcmp(name, "WM_PROTOCOLS") == 0 && !done.exchange(true))
        refuseAWindow(display);
    return atom;
}

extern "C" int XCloseDisplay(Display* display) {
    if (asked("QUORRIN_REFUSED_WHILE_CLOSING") && display == gameDisplay) refuseAWindow(display);
    return real<int (*)(Display*)>("XCloseDisplay")(display);
}

extern "C" GC XCreateGC(Display* display, Drawable drawable, unsigned long mask, XGCValues* values) {
    static std::atomic<bool> done{false};
    const bool refuse =
        asked("QUORRIN_REFUSED_MAIN_WINDOW_GC") && drawable == mainWindow && mainWindow && !done.exchange(true);
    if (refuse) drawable = XAllocID(display);  // an id of the game's that names nothing
    GC gc = real<GC (*)(Display*, Drawable, unsigned long, XGCValues*)>("XCreateGC")(display, drawable, mask, values);
    // Read where it was made, as Mesa reads the errors of its requests on the window while it makes
    // the context current, under the error handler of SDL's that is in place then.
    if (refuse) XSync(display, False);
    return gc;
}

extern "C" int XSetInputFocus(Display* display, Window focus, int revertTo, Time time) {
    static std::atomic<bool> done{false};
    if (asked("QUORRIN_REFUSED_FOCUS") && !done.exchange(true)) {
        // A window made and destroyed at once: one that has just gone.
        XSetWindowAttributes attributes{};
        focus = real<CreateWindowCall>("XCreateWindow")(display, DefaultRootWindow(display), 0, 0, 1, 1, 0,
                                                        CopyFromParent, InputOutput, CopyFromParent, 0, &attributes);
        XDestroyWindow(display, focus);
    }
    return real<int (*)(Display*, Window, int, Time)>("XSetInputFocus")(display, focus, revertTo, time);
}

extern "C" void XRRSelectInput(Display* display, Window window, int mask) {
    // Asked for a window that names nothing, which the server refuses (BadWindow) as a server without
    // the events asked for refuses their mask (BadValue). Only the game's own selection, which asks
    // for the screen's changes, is refused; SDL's (monitors plugged in or out) is left as it is.
    if (asked("QUORRIN_REFUSED_RANDR_EVENTS") && (mask & RRScreenChangeNotifyMask)) window = XAllocID(display);
    real<void (*)(Display*, Window, int)>("XRRSelectInput")(display, window, mask);
}
