#pragma once
// The long drive of a test that needs a hit, in a small window. Every tick of the drive draws a
// whole frame, and the time a frame takes grows with the window's size; what the drive does (the
// teapots' moves, their meeting, the clamp at the arena's edge) does not depend on it. So the
// drive runs in the restored window (451 x 316), and the window then gets back the size and the
// place it had, for what the test does next.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/game_window.h"
#include "support/x11_client.h"

namespace playing {

namespace small_window_detail {

// A window manager runs while the check window that the root names names itself.
inline bool windowManagerRuns(const xtest::Client& x) {
    const std::vector<unsigned long> check = x.cardinals(x.root(), "_NET_SUPPORTING_WM_CHECK");
    return !check.empty() && x.cardinals(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
}

inline bool within(const xtest::Rect& inner, const xtest::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace small_window_detail

// The restored window's size, its frame included: the size the window is given with no window
// manager, and the most its client area takes when restored by one.
inline constexpr int kRestoredWidth = 451, kRestoredHeight = 316;

// Runs `drive` with the game's main window small, then gives the window back its size and place:
// with a window manager, the maximised window is restored and maximised again (kept on the
// monitor it was maximised on); with none, the window that covers the screen is sized down and up
// again. Each time it waits for the window to show a whole frame at its size and come to rest.
// False if `drive` returned false, or if the window never took either size (the test's output
// then says where it stands).
inline bool inASmallWindow(const xtest::Client& x, Window window, const std::function<bool()>& drive) {
    using namespace std::chrono_literals;
    using small_window_detail::within;
    const bool managed = small_window_detail::windowManagerRuns(x);
    if (managed &&
        !xtest::waitUntil([&] { return x.hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, 30s)) {
        ADD_FAILURE() << "the window is not maximised";
        return false;
    }
    if (!xtest::waitForFirstFrame(x, window)) {
        ADD_FAILURE() << "no frame at the large size";
        return false;
    }
    const xtest::Rect large = x.clientRect(window);
    auto restoredSize = [&] {
        const xtest::Rect r = x.clientRect(window);
        return r.width > 0 && r.width <= kRestoredWidth && r.height > 0 && r.height <= kRestoredHeight &&
               (!managed || !x.hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    };
    auto isSmall = [&] { return restoredSize() && within(x.clientRect(window), large); };
    if (managed) {
        x.setMaximized(window, false);
        // The window manager may restore it where it stood before it was maximised, on another
        // monitor: it is moved into the part of the screen it filled, so that maximising it again
        // fills that part again.
        xtest::waitUntil(restoredSize, 30s);
        if (!within(x.clientRect(window), large))
            x.xdotool("windowmove " + std::to_string(window) + " " + std::to_string(large.x + 50) + " " +
                      std::to_string(large.y + 50));
    } else {
        x.xdotool("windowsize " + std::to_string(window) + " " + std::to_string(kRestoredWidth) + " " +
                  std::to_string(kRestoredHeight));
    }
    if (!xtest::waitUntil(isSmall, 30s) || !xtest::waitForFirstFrame(x, window)) {
        const xtest::Rect r = x.clientRect(window);
        ADD_FAILURE() << "the window never came to rest at its restored size (" << kRestoredWidth << " x "
                      << kRestoredHeight << " at most) within the " << large.width << " x " << large.height << " at " << large.x << ", "
                      << large.y << " it filled: it is " << r.width << " x " << r.height << " at " << r.x << ", "
                      << r.y;
        return false;
    }

    const bool driven = drive();

    if (managed)
        x.setMaximized(window, true);
    else
        x.xdotool("windowsize " + std::to_string(window) + " " + std::to_string(large.width) + " " +
                  std::to_string(large.height));
    const bool back = xtest::waitUntil([&] {
        return x.clientRect(window) == large && (!managed || x.hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    }, 30s);
    if (!back || !xtest::waitForFirstFrame(x, window)) {
        ADD_FAILURE() << "the window never came back to rest at its " << large.width << " x " << large.height
                      << " at " << large.x << ", " << large.y;
        return false;
    }
    return driven;
}

}  // namespace playing
