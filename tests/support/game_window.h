#pragma once
// The real game started as a player starts it, and its main window found: shown maximised by the
// window manager, with the keyboard, its first frame drawn and the picture at rest.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/game_process.h"
#include "support/x11_client.h"

namespace xtest {

inline constexpr const char* kCaption = "Quorrin V0.2b";  // the main window's title

// Finds the game's main window once the window manager shows it maximised, and gives it the
// keyboard; none if that did not happen within the timeout.
inline std::optional<Window> activeMaximisedWindow(const Client& x, pid_t pid, std::chrono::milliseconds timeout = 30s) {
    auto w = x.waitForWindow(pid, kCaption, timeout);
    if (!w || !waitUntil([&] { return x.hasState(*w, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, timeout)) return {};
    x.activate(*w);
    return w;
}

// Waits until the window shows a whole frame: none of the black it is mapped with; false if it did
// not within the timeout.
inline bool waitForWholeFrame(const Client& x, Window w, std::chrono::milliseconds timeout = 30s) {
    return waitUntil([&] {
        Image image = x.capture(w);
        if (image.width == 0) return false;
        for (std::uint32_t p : image.pixels)
            if (p == 0) return false;
        return true;
    }, timeout);
}

// Waits until the window shows a whole frame and then nothing on it changes any more (a game that
// has its world and no key held draws nothing); false if it did not within the timeout.
inline bool waitForFirstFrame(const Client& x, Window w, std::chrono::milliseconds timeout = 30s) {
    SwapWatcher changes(x, w);
    return waitForWholeFrame(x, w, timeout) && changes.waitForRest();
}

// A test of the game on the test display (DISPLAY) with a window manager: SetUp calls `launch`.
class MaximisedGameTest : public ::testing::Test {
protected:
    // Starts `executable` in `folder` and finds its main window as above; a fatal failure if not.
    void launch(const std::string& executable, const std::string& folder, const LaunchOptions& options = {}) {
        game_.emplace(executable, folder, options);
        auto w = x_.waitForWindow(game_->pid(), kCaption, 30s);
        ASSERT_TRUE(w) << "the main window shown";
        window_ = *w;
        ASSERT_TRUE(waitUntil([&] { return x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, 30s))
            << "the main window maximised";
        x_.activate(window_);
        ASSERT_TRUE(waitForFirstFrame(x_, window_)) << "a first frame drawn at the maximised size";
    }

    Client x_;
    std::optional<GameProcess> game_;
    Window window_ = 0;
};

}  // namespace xtest
