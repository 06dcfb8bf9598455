#pragma once
// A test's own connection to the X server: finding the game's windows and reading what the window
// manager and the screen show, from outside the game's process.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/picture.h"

// Xlib defines these as macros; they clash with test frameworks.
#undef None
#undef Bool
#undef Status
#undef True
#undef False

namespace xtest {

using namespace std::chrono_literals;

using Rect = picture::Rect;

struct Extents {
    long left = 0, right = 0, top = 0, bottom = 0;
};

using Image = picture::Image;  // here, a window's client area

class Client {
public:
    Client();                                   // on DISPLAY
    explicit Client(const std::string& display);  // on the named display, such as ":3"
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Display* display() const { return display_; }
    Window root() const;
    Rect screen() const;

    // The managed top-level windows of a process (by _NET_WM_PID), optionally by exact title; with no
    // window manager or one that announces nothing (twm), its windows among the root window's
    // children and in the frames that are.
    std::vector<Window> windowsOf(pid_t pid, const std::string& title = "") const;
    // Waits until such a window exists and is mapped.
    std::optional<Window> waitForWindow(pid_t pid, const std::string& title,
                                        std::chrono::milliseconds timeout = 10s) const;

    std::string title(Window w) const;
    Window inputFocus() const;                // the window that has the keyboard focus now
    bool isMapped(Window w) const;
    Rect clientRect(Window w) const;          // client area in root coordinates
    // The window with the frame round it: its top-level ancestor, border included, on the screen.
    Rect framedRect(Window w) const;
    Extents frameExtents(Window w) const;     // _NET_FRAME_EXTENTS
    std::vector<std::string> netWmState(Window w) const;
    bool hasState(Window w, const std::string& state) const;
    std::vector<unsigned long> cardinals(Window w, const std::string& property) const;
    std::vector<std::string> atomNames(Window w, const std::string& property) const;
    Window transientFor(Window w) const;  // WM_TRANSIENT_FOR, 0 when not set
    // Whether WM_NORMAL_HINTS pin the window's size: minimum and maximum both its present size.
    bool fixedSize(Window w) const;

    void setMaximized(Window w, bool maximized) const;  // asks the window manager
    void requestClose(Window w) const;                  // the window manager's close command
    void activate(Window w) const;                      // gives it the keyboard focus, waits for it
    void minimize(Window w) const;                      // asks the window manager to iconify it

    Image capture(Window w) const;

    // Runs xdotool on this client's display.
    bool xdotool(const std::string& arguments) const;

private:
    void clientMessage(Window w, const char* type, long a0, long a1 = 0, long a2 = 0, long a3 = 0) const;
    Display* display_;
    std::string name_;  // empty: DISPLAY
};

// Watches a window's buffer swaps from outside, with the X DAMAGE extension: the game presents
// whole frames, and each swap reports one damage of the whole window, whenever this process reads
// it. Other damage (the server painting the background of an uncovered part) is no swap, but it is
// a change of the picture all the same.
class SwapWatcher {
public:
    SwapWatcher(const Client& client, Window w);
    ~SwapWatcher();
    // Watches for the given time; returns when each swap seen was read.
    std::vector<std::chrono::steady_clock::time_point> watch(std::chrono::milliseconds time);
    // Waits until `count` more swaps have come; false if they did not within the timeout.
    bool waitForSwaps(int count, std::chrono::milliseconds timeout = 30s);
    // Waits until the window's picture has stayed unchanged for `quiet` (no damage at all), counted
    // from its last change, or from the watch's start; false if it never did within the timeout.
    bool waitForRest(std::chrono::milliseconds quiet = 500ms, std::chrono::milliseconds timeout = 30s);
    // The swaps seen so far, by any of the above.
    int swapsSeen() const { return swaps_; }

private:
    // Reads the next report, waiting for it until `until`.
    enum class Seen { Nothing, Damage, Swap };
    Seen next(std::chrono::steady_clock::time_point until);
    const Client& client_;
    int swaps_ = 0;
    unsigned long damage_ = 0;
    int eventBase_ = 0;
};

// Waits until `condition` holds or the timeout passes; returns whether it holds.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s,
               std::chrono::milliseconds step = 20ms);

// Runs xdotool with the given arguments (XTEST input to the focused window); true on success.
bool xdotool(const std::string& arguments);

}  // namespace xtest
