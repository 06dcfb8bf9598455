#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

// Beyond these the setting is taken for a mistake: a box is drawn from about 6 to 100 pixels a line.
constexpr double kLeast = 0.5, kMost = 8.0;

std::string stringProperty(Display* display, Window window, Atom property) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_STRING, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

// Xft.dpi as the desktop's resources give it (xrdb): the screen's own resources over those of the
// display; 0 when neither says.
double xftDpi(Display* display, Window xwindow) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return 0;
    XrmInitialize();
    // Read now rather than as Xlib saw them when the display was opened: xrdb may have run since.
    std::string resources = stringProperty(display, RootWindow(display, 0), XA_RESOURCE_MANAGER);
    resources += "\n" + stringProperty(display, attributes.root, XInternAtom(display, "SCREEN_RESOURCES", False));
    XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::strtod(std::string(value.addr, value.size).c_str(), nullptr);
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

double desktopScale(SDL_Window* window) {
    double scale = 0;
    // GTK's scale of whole windows, where set, then the resources' font resolution against 96 dpi.
    if (const char* gdk = std::getenv("GDK_SCALE"); gdk && *gdk) scale = std::strtol(gdk, nullptr, 10);
    Display* display;
    Window xwindow;
    if (scale <= 0 && x11Of(window, display, xwindow)) scale = xftDpi(display, xwindow) / 96.0;
    return std::isfinite(scale) && scale >= kLeast && scale <= kMost ? scale : 1.0;
}

}  // namespace platform::detail::x11
