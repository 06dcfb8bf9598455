// The monitors of a window's screen as RandR has them at the moment: SDL reads its list of displays
// once, at start, and misses a monitor's new mode or place.
#include <SDL2/SDL_syswm.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

int randrEvents = -1;  // RandR's first event code on this server; -1 without RandR

bool haveRandR(Display* display) {
    int error = 0;
    if (randrEvents < 0 && !XRRQueryExtension(display, &randrEvents, &error)) randrEvents = -1;
    return randrEvents >= 0;
}

std::vector<SDL_Rect> monitorsOf(Display* display, Window root) {
    std::vector<SDL_Rect> monitors;
    int major = 0, minor = 0;
    if (haveRandR(display) && XRRQueryVersion(display, &major, &minor) && (major > 1 || minor >= 5)) {
        int count = 0;
        if (XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i) monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
            XRRFreeMonitors(info);
        }
    }
    if (monitors.empty()) {  // the whole screen, at its present size
        Window parent;
        int x, y;
        unsigned width = 0, height = 0, border, depth;
        if (XGetGeometry(display, root, &parent, &x, &y, &width, &height, &border, &depth))
            monitors.push_back({0, 0, static_cast<int>(width), static_cast<int>(height)});
    }
    return monitors;
}

long long overlap(const SDL_Rect& a, const SDL_Rect& b) {
    long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

long long distanceSquared(const SDL_Rect& monitor, int x, int y) {
    long long dx = x < monitor.x ? monitor.x - x : x >= monitor.x + monitor.w ? x - (monitor.x + monitor.w - 1) : 0;
    long long dy = y < monitor.y ? monitor.y - y : y >= monitor.y + monitor.h ? y - (monitor.y + monitor.h - 1) : 0;
    return dx * dx + dy * dy;
}

}  // namespace

bool monitorOf(SDL_Window* window, SDL_Rect& bounds) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child);
    std::vector<SDL_Rect> monitors = monitorsOf(display, attributes.root);
    if (monitors.empty()) return false;
    // The one that shows most of the window; for a window on none of them, the nearest one.
    const SDL_Rect area{x, y, attributes.width, attributes.height};
    auto best = monitors.begin();
    long long mostShown = 0, nearest = LLONG_MAX;
    for (auto m = monitors.begin(); m != monitors.end(); ++m) {
        long long shown = overlap(*m, area);
        long long distance = distanceSquared(*m, x + area.w / 2, y + area.h / 2);
        if (shown > mostShown || (mostShown == 0 && shown == 0 && distance < nearest)) best = m;
        mostShown = std::max(mostShown, shown);
        nearest = std::min(nearest, distance);
    }
    bounds = *best;
    return true;
}

void watchScreenChanges(SDL_Window* window) {
    static bool watching = false;
    Display* display;
    Window xwindow;
    if (watching || !x11Of(window, display, xwindow) || !haveRandR(display)) return;
    watching = true;
    // The mask replaces the one selected before on this connection: SDL's own, for monitors that
    // are plugged in or out, is kept in it. A server whose RandR is older than 1.2 refuses the
    // events of a monitor's own changes: the game then does without them.
    LetGoXErrors refused(display, Refusable::kOptionalExtension);
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        XRRSelectInput(display, RootWindow(display, screen),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(display);
}

bool isScreenChangeEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11 || randrEvents < 0) return false;
    XEvent& xevent = event.syswm.msg->msg.x11.event;
    if (xevent.type == randrEvents + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&xevent);  // Xlib's own idea of the screen's size
        return true;
    }
    return xevent.type == randrEvents + RRNotify;
}

}  // namespace platform::detail::x11
