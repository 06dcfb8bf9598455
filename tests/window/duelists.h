#pragma once
// Two players scripted through XTEST keys on the real window, for tests that need a hit: both
// teapots driven into one corner, where the clamp holds them on the same spot (in a small window:
// small_window.h), then fire.
#include <chrono>
#include <string>

#include "support/game_process.h"
#include "support/game_window.h"
#include "support/x11_client.h"
#include "playing.h"
#include "small_window.h"
#include "views.h"

class Duelists {
public:
    Duelists(const xtest::Client& x, xtest::GameProcess& game, Window window) : x_(x), game_(game), window_(window) {}
    ~Duelists() { x_.xdotool("keyup Up Down Left Right w a s d space shift"); }
    Duelists(const Duelists&) = delete;
    Duelists& operator=(const Duelists&) = delete;

    xtest::Image shot() const { return x_.capture(window_); }

    // Holds keys until more than `pixels` pixels of `area` have changed, then lets go and waits for
    // the picture to rest; false if they never did.
    bool holdUntilChanged(const std::string& keys, const xtest::Rect& area, int pixels) const {
        return playing::holdUntilChanged(x_, window_, keys, area, pixels);
    }

    // Both teapots turn to about 45 degrees (a degree a tick) and drive into the far corner until
    // neither view changes, in the small window; the window then has its size and place again.
    bool meetInTheCorner() const {
        return xtest::waitForFirstFrame(x_, window_) && playing::inASmallWindow(x_, window_, [&] { return drive(); });
    }

    // The same drive at the size the window has: for a window manager that tiles its windows (i3),
    // which keeps a window at the size of its tile whatever the window asks.
    bool meetInTheCornerAtItsSize() const { return xtest::waitForFirstFrame(x_, window_) && drive(); }

    // Presses fire keys while the game is stopped between ticks, so that one tick takes them all up
    // (a stop between its two polls of the input would split them over two), and waits for `boxes`
    // win messages, for as long as a machine with every processor busy may take to show them.
    bool fire(const std::string& keys, std::size_t boxes) const {
        if (!game_.suspendBetweenTicks()) return false;
        x_.xdotool("keydown --delay 0 " + keys);
        game_.resume();
        bool shown = xtest::waitUntil([&] { return x_.windowsOf(game_.pid(), "quorrin").size() == boxes; },
                                      std::chrono::seconds(60));
        x_.xdotool("keyup --delay 0 " + keys);
        return shown;
    }

private:
    bool drive() const {
        return playing::holdForTicks(x_, window_, "a Left", 45) &&
               playing::holdUntilStill(x_, window_, "w Up", std::chrono::seconds(90));
    }

    const xtest::Client& x_;
    xtest::GameProcess& game_;
    Window window_;
};
