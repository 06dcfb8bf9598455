#pragma once
// Playing the real game through XTEST keys on its window: how fast it ticks, and holding keys for
// a number of ticks, until a view has changed, or until the picture comes to rest. Ticks are
// counted from the window's swaps: every tick that moves something draws one frame, and a tick
// that changes nothing draws none.
#include <chrono>
#include <fstream>
#include <vector>
#include <optional>
#include <string>

#include "support/game_sleeps.h"
#include "support/x11_client.h"
#include "views.h"

namespace playing {

// Holds keys while the game ticks `ticks` times, then lets go and waits until the picture rests;
// false if the ticks or the rest never came. The game may take up a tick or two more while the
// key goes up.
inline bool holdForTicks(const xtest::Client& x, Window window, const std::string& keys, int ticks) {
    xtest::SwapWatcher swaps(x, window);
    x.xdotool("keydown --delay 0 " + keys);
    const bool counted = swaps.waitForSwaps(ticks);
    x.xdotool("keyup --delay 0 " + keys);
    return swaps.waitForRest() && counted;
}

// Holds keys until more than `pixels` pixels of `area` differ from what the window showed before,
// then lets go and waits until the picture rests; false if they never did within the timeout.
inline bool holdUntilChanged(const xtest::Client& x, Window window, const std::string& keys, const xtest::Rect& area,
                             int pixels, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const xtest::Image before = x.capture(window);
    xtest::SwapWatcher swaps(x, window);
    x.xdotool("keydown --delay 0 " + keys);
    const bool changed =
        xtest::waitUntil([&] { return views::differing(before, x.capture(window), area) > pixels; }, timeout);
    x.xdotool("keyup --delay 0 " + keys);
    return swaps.waitForRest() && changed;
}

// Ticks a second, counted from the window's swaps while the right-hand teapot turns. The teapot
// then turns back for as many ticks as it turned, so the game is where it was. 0 when the game
// never turned.
inline double ticksPerSecond(const xtest::Client& x, Window window) {
    using namespace std::chrono_literals;
    int turned = 0;
    std::size_t rate = 0;
    {
        xtest::SwapWatcher swaps(x, window);
        x.xdotool("keydown --delay 0 Left");
        const bool turning = swaps.waitForSwaps(1);
        rate = swaps.watch(1s).size();
        x.xdotool("keyup --delay 0 Left");
        if (!swaps.waitForRest() || !turning) return 0;
        turned = swaps.swapsSeen();
    }
    holdForTicks(x, window, "Right", turned);
    return static_cast<double>(rate);
}

// How often the game that owns `window` has gone to sleep so far (support/game_sleeps.h).
inline std::optional<long> sleepsOfGame(const xtest::Client& x, Window window) {
    const std::vector<unsigned long> pid = x.cardinals(window, "_NET_WM_PID");
    if (pid.empty()) return std::nullopt;
    return sleepsOf(static_cast<long>(pid[0]));
}

// Holds keys until the picture has stayed unchanged for a second and for over a hundred of the
// game's ticks (what is driven is held still by the arena's edge, and ticks that change nothing
// draw nothing), then lets go; false if it never came to rest within the timeout.
inline bool holdUntilStill(const xtest::Client& x, Window window, const std::string& keys,
                           std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    };
    xtest::SwapWatcher swaps(x, window);
    x.xdotool("keydown --delay 0 " + keys);
    bool still = false;
    if (swaps.waitForSwaps(1, left())) {
        while (left() > std::chrono::milliseconds(0)) {
            const int seen = swaps.swapsSeen();
            const std::optional<long> before = sleepsOfGame(x, window);
            if (!before || !swaps.waitForRest(std::chrono::seconds(1), left())) break;
            // A machine too busy to run the game for a second looks still too: the ticks must have
            // come as well, and none of them drawn.
            xtest::waitUntil([&] { return sleepsOfGame(x, window).value_or(0) >= *before + 100; }, left());
            swaps.waitForRest(std::chrono::milliseconds(0), left());  // takes up the reports that came
            if (swaps.swapsSeen() == seen && sleepsOfGame(x, window).value_or(0) >= *before + 100) {
                still = true;
                break;
            }
        }
    }
    x.xdotool("keyup --delay 0 " + keys);
    return still;
}

}  // namespace playing
