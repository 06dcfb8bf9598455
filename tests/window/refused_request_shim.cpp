// Preloaded into the game: the X server refuses one of its windows, as when it runs out of memory.
// QUORRIN_REFUSED_WINDOW=N names the N-th window larger than 1 x 1 made on a screen's root (the
// 1 x 1 ones are SDL's for looking at OpenGL); it is asked for with a width of 0, which the server
// refuses with BadValue on X_CreateWindow, as it would refuse it with BadAlloc.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace {

using CreateWindow = Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                                unsigned long, XSetWindowAttributes*);

std::atomic<int> made{0};

bool isRoot(Display* display, Window parent) {
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == parent) return true;
    return false;
}

}  // namespace

extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width, unsigned height,
                                unsigned border, int depth, unsigned windowClass, Visual* visual,
                                unsigned long mask, XSetWindowAttributes* attributes) {
    static auto real = reinterpret_cast<CreateWindow>(dlsym(RTLD_NEXT, "XCreateWindow"));
    const char* refused = std::getenv("QUORRIN_REFUSED_WINDOW");
    if (refused && isRoot(display, parent) && (width > 1 || height > 1) && ++made == std::atoi(refused)) width = 0;
    return real(display, parent, x, y, width, height, border, depth, windowClass, visual, mask, attributes);
}
