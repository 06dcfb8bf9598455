#pragma once
// Playing the real game through XTEST keys on its window: how fast it ticks, and holding keys
// until the picture comes to rest.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/x11_client.h"
#include "views.h"

namespace playing {

// Waits until the game's main window is shown maximised, then gives it the keyboard.
inline std::optional<Window> activeMaximisedWindow(const xtest::Client& x, pid_t pid) {
    auto w = x.waitForWindow(pid, "Quorrin V0.2b");
    if (!w || !xtest::waitUntil([&] { return x.hasState(*w, "_NET_WM_STATE_MAXIMIZED_HORZ"); })) return {};
    x.activate(*w);
    return w;
}

// Ticks a second, counted from the window's swaps while the right-hand teapot turns: a tick that
// changes nothing draws nothing, so an idle window would count none. The teapot then turns back
// for as long, so the game is where it was.
inline double ticksPerSecond(const xtest::Client& x, Window window) {
    using namespace std::chrono_literals;
    x.xdotool("keydown --delay 0 Left");
    std::this_thread::sleep_for(100ms);
    const auto swaps = xtest::SwapWatcher(x, window).watch(1s).size();
    x.xdotool("keyup --delay 0 Left");
    x.xdotool("keydown --delay 0 Right");
    std::this_thread::sleep_for(1100ms);
    x.xdotool("keyup --delay 0 Right");
    std::this_thread::sleep_for(150ms);
    return static_cast<double>(swaps);
}

// Holds keys until the whole window has stayed unchanged over three looks (what is driven is held
// still by the arena's edge), then lets go; false if it never came to rest within the timeout.
inline bool holdUntilStill(const xtest::Client& x, Window window, const std::string& keys,
                           std::chrono::milliseconds timeout) {
    x.xdotool("keydown --delay 0 " + keys);
    xtest::Image before = x.capture(window);
    int stillFor = 0;
    bool still = xtest::waitUntil(
        [&] {
            xtest::Image now = x.capture(window);
            xtest::Rect all{0, 0, now.width, now.height};
            stillFor = views::differing(before, now, all) == 0 ? stillFor + 1 : 0;
            before = std::move(now);
            return stillFor >= 3;
        },
        timeout, std::chrono::milliseconds(150));
    x.xdotool("keyup --delay 0 " + keys);
    return still;
}

}  // namespace playing
