// The X headers come first: the client's header takes away macros of theirs.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include "x11_client.h"

#include <poll.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace xtest {

namespace {
constexpr long kFalse = 0;
}

namespace {
// The game's windows come and go while a test looks at them: a request about a window that has just
// gone fails with BadWindow, and Xlib's default handler would end the test process on the spot.
// Such a request just finds nothing.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Leaves name_ empty, which later sends xdotool to the DISPLAY of the environment. The error
// handler set here holds for the whole process, other connections included.
Client::Client() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ignoreErrors);
}

Client::Client(const std::string& display) : display_(XOpenDisplay(display.c_str())), name_(display) {
    if (!display_) throw std::runtime_error("cannot open the X display " + display);
    XSetErrorHandler(ignoreErrors);
}

Client::~Client() { XCloseDisplay(display_); }

// The result need not be a window: X also answers 0 for no focus and 1 (PointerRoot) when the
// focus follows the pointer.
Window Client::inputFocus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

bool Client::xdotool(const std::string& arguments) const {
    // A client opened by name must have xdotool act on that same display, whatever DISPLAY says in
    // this process.
    if (name_.empty()) return xtest::xdotool(arguments);
    std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

Window Client::root() const { return DefaultRootWindow(display_); }

Rect Client::screen() const {
    int s = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

// Reads a property of 32-bit items, whatever its type, up to 1 << 20 of them. A missing property,
// another item size or a window that has gone all give an empty list, so callers check the size
// before they index.
std::vector<unsigned long> Client::cardinals(Window w, const std::string& property) const {
    Atom atom = XInternAtom(display_, property.c_str(), kFalse);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display_, w, atom, 0, 1 << 20, kFalse, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs, sign-extended.
        auto* longs = reinterpret_cast<unsigned long*>(data);
        // Where long has 64 bits, an item 0xFFFFFFFF arrives as 0xFFFFFFFFFFFFFFFF; the mask
        // brings it back to the value the property holds.
        for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    return values;
}

std::vector<Window> Client::windowsOf(pid_t pid, const std::string& title) const {
    std::vector<Window> found;
    std::vector<unsigned long> candidates = cardinals(root(), "_NET_CLIENT_LIST");
    // A window manager runs while the check window that the root names names itself; one that has
    // died leaves the root's properties behind.
    // Without one, or with one that announces nothing (twm), the windows are the root's children or
    // lie in the frames that are.
    std::vector<unsigned long> check = cardinals(root(), "_NET_SUPPORTING_WM_CHECK");
    // If the root names 0x400001 and that window's own property also holds 0x400001, a manager
    // runs. If the window is gone, the failed request gives an empty list, which differs from the
    // root's, and the client list is not relied on.
    const bool unmanaged = check.empty() || cardinals(check[0], "_NET_SUPPORTING_WM_CHECK") != check;
    auto isTheProcesss = [&](Window w) {
        auto pids = cardinals(w, "_NET_WM_PID");
        return !pids.empty() && static_cast<pid_t>(pids[0]) == pid;
    };
    if (unmanaged) {
        candidates.clear();
        // In stacking order, bottom to top, as the root's children come.
        std::function<void(Window)> look = [&](Window parentWindow) {
            Window rootReturn, parent, *children = nullptr;
            unsigned int count = 0;
            // A window can vanish between being listed and being queried; its branch of the search
            // then ends here.
            if (!XQueryTree(display_, parentWindow, &rootReturn, &parent, &children, &count)) return;
            std::vector<Window> all(children, children + count);
            if (children) XFree(children);
            for (Window w : all) {
                // The search does not go below a window that carries the process's id, so its
                // child windows are not listed as well. Any other window may be a frame and is
                // searched inside.
                if (isTheProcesss(w))
                    candidates.push_back(w);
                else
                    look(w);
            }
        };
        look(root());
    }
    for (unsigned long w : candidates) {
        // The window manager's list holds the windows of every program, so the process is checked
        // here too. An empty title lets all windows of the process through.
        if (!isTheProcesss(w)) continue;
        if (!title.empty() && this->title(w) != title) continue;
        found.push_back(w);
    }
    return found;
}

std::optional<Window> Client::waitForWindow(pid_t pid, const std::string& title,
                                            std::chrono::milliseconds timeout) const {
    std::optional<Window> window;
    waitUntil(
        [&] {
            // A window can exist before it is shown, so only a viewable one ends the wait. With
            // several matches the first in windowsOf's order wins; after the timeout the result
            // stays empty.
            for (Window w : windowsOf(pid, title))
                if (isMapped(w)) {
                    window = w;
                    return true;
                }
            return false;
        },
        timeout);
    return window;
}

// Accepts the name only as UTF8_STRING; a window without one, or with another type, has an empty
// title. The length 1024 counts 4-byte units, so up to 4096 bytes are read.
std::string Client::title(Window w) const {
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", kFalse);
    Atom name = XInternAtom(display_, "_NET_WM_NAME", kFalse);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display_, w, name, 0, 1024, kFalse, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

bool Client::isMapped(Window w) const {
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped, so a mapped client inside an unmapped
    // frame counts as not shown.
    return XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
}

Rect Client::framedRect(Window w) const {
    Window rootReturn, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Climbs until the parent is the root, which leaves w at the outermost frame, or at the window
    // itself if nothing frames it. Each query allocates a child list, which is freed before the
    // next one.
    while (XQueryTree(display_, w, &rootReturn, &parent, &children, &count) && parent != rootReturn) {
        if (children) XFree(children);
        children = nullptr;
        w = parent;
    }
    if (children) XFree(children);
    Window ignored;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(display_, w, &ignored, &x, &y, &width, &height, &border, &depth)) return {};
    // The geometry leaves the border out: 800 wide with a border of 2 covers 804 on the screen.
    // The position is already that of the border's outer corner, relative to the root.
    return {x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}

Rect Client::clientRect(Window w) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, w, &attributes)) return {};
    int x = 0, y = 0;
    Window child;
    // The position in the attributes is relative to the parent, which may be a frame, so the
    // client area's own origin is translated to root coordinates instead.
    XTranslateCoordinates(display_, w, root(), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

Extents Client::frameExtents(Window w) const {
    auto v = cardinals(w, "_NET_FRAME_EXTENTS");
    if (v.size() != 4) return {};
    return {static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]), static_cast<long>(v[3])};
}

std::vector<std::string> Client::netWmState(Window w) const { return atomNames(w, "_NET_WM_STATE"); }

Window Client::transientFor(Window w) const {
    Window owner = 0;
    if (!XGetTransientForHint(display_, w, &owner)) return 0;
    return owner;
}

bool Client::fixedSize(Window w) const {
    XSizeHints hints{};
    long supplied = 0;
    XWindowAttributes attributes;
    if (!XGetWMNormalHints(display_, w, &hints, &supplied) || !XGetWindowAttributes(display_, w, &attributes))
        return false;
    // The window counts as fixed only if both limits are given and equal its present size: limits
    // of 400x300 on a window that is now 500x300 give false.
    return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == attributes.width &&
           hints.max_width == attributes.width && hints.min_height == attributes.height &&
           hints.max_height == attributes.height;
}

std::vector<std::string> Client::atomNames(Window w, const std::string& property) const {
    std::vector<std::string> names;
    for (unsigned long atom : cardinals(w, property)) {
        // The name is Xlib's own allocation, freed once copied; an atom the server does not know
        // gives null and is skipped.
        char* name = XGetAtomName(display_, atom);
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

bool Client::hasState(Window w, const std::string& state) const {
    for (const std::string& s : netWmState(w))
        if (s == state) return true;
    return false;
}

void Client::clientMessage(Window w, const char* type, long a0, long a1, long a2, long a3) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, type, kFalse);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a0;
    event.xclient.data.l[1] = a1;
    event.xclient.data.l[2] = a2;
    event.xclient.data.l[3] = a3;
    // The message goes to the root while its window field names the target; these two masks bring
    // it to the window manager, which redirects the root's children. The flush sends it but does
    // not wait for the manager to act, so callers must wait for the effect.
    XSendEvent(display_, root(), kFalse, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
}

void Client::setMaximized(Window w, bool maximized) const {
    long vert = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", kFalse));
    long horz = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", kFalse));
    // The first value is the action, 1 to add and 0 to remove. Both directions travel in one
    // message, so the manager handles them as one change; the last value marks the request as an
    // ordinary application's.
    clientMessage(w, "_NET_WM_STATE", maximized ? 1 : 0, vert, horz, 1);
}

// The 2 says that the request comes from a pager or similar tool acting for the user. The program
// is asked to close and may still show a question first.
void Client::requestClose(Window w) const { clientMessage(w, "_NET_CLOSE_WINDOW", CurrentTime, 2); }

void Client::activate(Window w) const {
    xdotool("windowactivate --sync " + std::to_string(w));
    // Input reaches the window reliably only a moment after it has the focus.
    std::this_thread::sleep_for(300ms);
}

void Client::minimize(Window w) const {
    XIconifyWindow(display_, w, DefaultScreen(display_));
    XSync(display_, kFalse);
}

Image Client::capture(Window w) const {
    Image image;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, w, &attributes)) return image;
    // The server refuses this for a window that is not viewable or lies partly off the screen; the
    // result is then the empty 0x0 image.
    XImage* x = XGetImage(display_, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int xx = 0; xx < image.width; ++xx)
            image.pixels[static_cast<std::size_t>(y) * image.width + xx] =
                static_cast<std::uint32_t>(XGetPixel(x, xx, y) & 0xFFFFFF);
    XDestroyImage(x);
    return image;
}

namespace {
// Takes the next report of one damage object from the queue, if one has come: several watchers may
// share a connection, and each reads only its own.
struct ReportOf {
    int type;
    Damage damage;
};
// Xlib calls this while it searches its queue, so it must not make Xlib calls itself.
int isReportOf(Display*, XEvent* event, XPointer wanted) {
    const auto& of = *reinterpret_cast<const ReportOf*>(wanted);
    return event->type == of.type && reinterpret_cast<XDamageNotifyEvent*>(event)->damage == of.damage;
}
bool takeReport(Display* d, int type, Damage damage, XEvent& event) {
    ReportOf of{type, damage};
    // Never blocks, and leaves events that do not match in the queue for their own readers.
    return XCheckIfEvent(d, &event, isReportOf, reinterpret_cast<XPointer>(&of));
}
}  // namespace

SwapWatcher::SwapWatcher(const Client& client, Window w) : client_(client) {
    int errorBase;
    if (!XDamageQueryExtension(client.display(), &eventBase_, &errorBase))
        throw std::runtime_error("no DAMAGE extension");
    // At the raw level the server reports every drawing as it happens, and the damage need not be
    // cleared between reports. The sync that follows brings in whatever was reported up to now, so
    // that the loop can discard it.
    damage_ = XDamageCreate(client.display(), w, XDamageReportRawRectangles);
    XSync(client.display(), kFalse);
    XEvent event;
    while (takeReport(client.display(), eventBase_ + XDamageNotify, damage_, event)) {
    }  // what came before the watch began
}

SwapWatcher::~SwapWatcher() {
    // The order matters: once the sync returns, the server has ended the watch and its last
    // reports are in the queue, where the loop removes them so that none is left over on the
    // shared connection.
    XDamageDestroy(client_.display(), damage_);
    XSync(client_.display(), kFalse);
    XEvent event;
    while (takeReport(client_.display(), eventBase_ + XDamageNotify, damage_, event)) {
    }
}

// The queue is looked at before the clock, so a report that has already come is returned even when
// the deadline has passed.
SwapWatcher::Seen SwapWatcher::next(std::chrono::steady_clock::time_point until) {
    Display* d = client_.display();
    XEvent event;
    while (!takeReport(d, eventBase_ + XDamageNotify, damage_, event)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return Seen::Nothing;
        // Waits for the server to send something, or for 10 ms at most: a report that another
        // reading of this connection took into Xlib's queue shows on the next look.
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        // With 250 ms left it waits 10; with less than a millisecond left, which rounds to 0, it
        // waits 1 rather than spinning.
        poll(&connection, 1, static_cast<int>(std::clamp(left, 1ll, 10ll)));
    }
    // Counted by what the report says, not by when it is read: on a busy machine this process reads
    // many at once.
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    // A report that covers the whole window, such as 640x480 at 0,0 in a 640x480 window, is taken
    // as a buffer swap; a smaller one is partial drawing and is not counted.
    const bool whole = damage.area.x == 0 && damage.area.y == 0 && damage.area.width == damage.geometry.width &&
                       damage.area.height == damage.geometry.height;
    if (!whole) return Seen::Damage;
    ++swaps_;
    return Seen::Swap;
}

// The moments are those at which the reports were read, so swaps that were queued together get
// nearly the same time. Partial damage is left out.
std::vector<std::chrono::steady_clock::time_point> SwapWatcher::watch(std::chrono::milliseconds time) {
    using clock = std::chrono::steady_clock;
    std::vector<clock::time_point> swaps;
    clock::time_point end = clock::now() + time;
    while (clock::now() < end)
        if (next(end) == Seen::Swap) swaps.push_back(clock::now());
    return swaps;
}

bool SwapWatcher::waitForSwaps(int count, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Counts on from the swaps read so far: with 5 seen and 3 wanted it waits for 8. Reports still
    // unread in the queue count towards them.
    const int until = swaps_ + count;
    while (swaps_ < until) {
        if (std::chrono::steady_clock::now() >= end) return false;
        next(end);
    }
    return true;
}

bool SwapWatcher::waitForRest(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + timeout;
    auto changed = clock::now();
    while (clock::now() < end) {
        // Damage of either kind restarts the quiet spell. With 200 ms of quiet wanted and a
        // drawing at 150 ms, rest is reported at 350 ms. The quiet time must be shorter than the
        // timeout, or the loop ends first with false.
        if (next(std::min(end, changed + quiet)) != Seen::Nothing) changed = clock::now();
        else if (clock::now() >= changed + quiet) return true;
    }
    return false;
}

// The condition is tested before the clock, so it is tried at least once even with no time
// allowed, and once more after the last sleep. With 100 ms in steps of 30 it is tried at about 0,
// 30, 60, 90 and 120 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(step);
    }
}

// Runs on the DISPLAY of this process's environment. Output is discarded, so a failure shows only
// as false.
bool xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace xtest
