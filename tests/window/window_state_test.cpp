// The real game's window minimised and partly uncovered: the game goes on while it is minimised,
// and a part of it that must be painted anew shows black until a frame is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "support/game_process.h"
#include "support/game_window.h"
#include "support/x11_client.h"
#include "playing.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
using views::count;


bool ballColour(std::uint32_t p) {
    const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::abs(r - 230) <= 1 && std::abs(g - 128) <= 1 && std::abs(b - 128) <= 1;
}
bool black(std::uint32_t p) { return p == 0; }

class WindowState : public xtest::MaximisedGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch(QUORRIN_GAME, QUORRIN_GAME_DIR));
        layout_ = views::layoutOf(x_, window_);
        ASSERT_TRUE(xtest::waitUntil([&] {
            xtest::Image image = x_.capture(window_);
            return count(image, layout_.view(true), views::skin) > 100;
        })) << "a first frame drawn";
    }
    void TearDown() override { xtest::xdotool("keyup space Left"); }

    views::Layout layout_{};
};

// A ball fired just before the window is minimised flies on: restored after long enough for it to
// pass the far plane, the view no longer shows it.
TEST_F(WindowState, MinimisedTheGameGoesOnAndABallFliesOutOfSight) {
    const double ticksPerSecond = playing::ticksPerSecond(x_, window_);
    ASSERT_GT(ticksPerSecond, 5);
    const xtest::Rect view = layout_.view(true);
    // Fire is held until a tick has drawn the ball: a press and release that both came between two
    // of the game's looks at the keyboard would fire nothing.
    xtest::SwapWatcher swaps(x_, window_);
    xtest::xdotool("keydown space");
    swaps.waitForSwaps(1);
    xtest::xdotool("keyup space");
    ASSERT_TRUE(xtest::waitUntil([&] { return count(x_.capture(window_), view, ballColour) > 5; }, 5s, 10ms))
        << "the ball shows ahead of the teapot";

    x_.minimize(window_);
    ASSERT_TRUE(xtest::waitUntil([&] { return !x_.isMapped(window_); }, 5s, 5ms));
    // 0.06 a tick: the ball passes the far plane 10 ahead of the camera within 170 ticks.
    const auto away = std::chrono::milliseconds(static_cast<long>(1000 * 400 / ticksPerSecond));
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(away, 15s));
    x_.activate(window_);
    ASSERT_TRUE(x_.isMapped(window_));
    // The teapot turns a little, so that the game has a new frame to draw; the ball, if it were
    // still near, would stay in sight.
    xtest::xdotool("keydown Left");
    xtest::Image restored;
    const bool drawn = xtest::waitUntil([&] {
        restored = x_.capture(window_);
        return count(restored, view, views::skin) > 100;
    }, 5s, 10ms);
    xtest::xdotool("keyup Left");
    ASSERT_TRUE(drawn) << "the view is drawn again";
    EXPECT_EQ(count(restored, view, ballColour), 0) << "the ball flew on while the window was minimised";
    EXPECT_TRUE(game_->running());
}

// The window system keeps no picture of a minimised window: restored while the game is stopped, it
// shows the black background in every part, the rest of the screen as it was; the next frame drawn
// covers it again.
TEST_F(WindowState, RestoredWhileTheGameIsStoppedItShowsBlackUntilTheNextFrame) {
    const xtest::Image before = x_.capture(window_);
    const xtest::Rect all{0, 0, before.width, before.height};
    ASSERT_EQ(count(before, all, black), 0);

    game_->suspend();
    x_.minimize(window_);
    bool minimised = xtest::waitUntil([&] { return !x_.isMapped(window_); }, 5s, 5ms);
    xtest::xdotool("windowactivate " + std::to_string(window_));
    // The window can be read back once it is viewable and whole on the screen, as the window
    // manager puts it back; what the window manager draws over it while it does (openbox animates
    // the restore) goes by itself, and the stopped game can draw nothing meanwhile.
    xtest::Image stopped;
    bool restored = xtest::waitUntil([&] {
        if (!x_.isMapped(window_)) return false;
        stopped = x_.capture(window_);
        return stopped.width == before.width && count(stopped, all, black) == all.width * all.height;
    }, 10s, 5ms);
    game_->resume();
    ASSERT_TRUE(minimised) << "minimised";
    EXPECT_TRUE(restored) << "restored and all black: " << stopped.width << " wide, "
                          << count(stopped, all, black) << " of " << all.width * all.height << " pixels black";

    // Something moves, so that the game has a new frame to draw.
    x_.activate(window_);
    xtest::xdotool("keydown Left");
    EXPECT_TRUE(xtest::waitUntil([&] { return count(x_.capture(window_), all, black) == 0; }, 5s));
    xtest::xdotool("keyup Left");
}

// The restored window dragged through odd and ordinary sizes, from 1 x 1 to a line 1280 wide to
// 4000 x 10, while both players turn and fire: the game runs on all the while, and Escape ends it
// with status 0.
TEST_F(WindowState, ResizedOverAndOverWhileBothPlayTheGameRunsOnAndEndsWithEscape) {
    x_.setMaximized(window_, false);
    ASSERT_TRUE(xtest::waitUntil([&] { return !x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, 5s));
    std::vector<std::pair<int, int>> sizes = {{1, 1}, {1280, 1}, {4000, 10}, {1, 700}, {2, 3}, {640, 480}};
    for (int step = 0; step < 40; ++step) sizes.emplace_back(500 + 7 * step, 400 - 3 * step);  // a drag
    for (int step = 0; step < 10; ++step) sizes.emplace_back(step % 2 ? 1 : 900, step % 3 ? 1 : 600);
    const std::string id = std::to_string(window_);
    xtest::xdotool("keydown --delay 0 Left a space Shift_L");
    for (int round = 0; round < 3 && game_->running(); ++round)
        for (auto [width, height] : sizes) {
            x_.xdotool("windowsize " + id + " " + std::to_string(width) + " " + std::to_string(height));
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + (width + height) % 17));
        }
    xtest::xdotool("keyup --delay 0 Left a space Shift_L");
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(game_->running()) << "ended with " << game_->waitForExit(0ms).value_or(-1);

    x_.xdotool("windowsize " + id + " 640 480");
    // A ball that hit opened a win message: it goes first, and each stacked on it.
    for (int i = 0; i < 10 && !x_.windowsOf(game_->pid(), "quorrin").empty(); ++i) {
        const Window top = x_.windowsOf(game_->pid(), "quorrin").back();
        x_.activate(top);
        xtest::xdotool("key Return");
        ASSERT_TRUE(xtest::waitUntil([&] {
            for (Window box : x_.windowsOf(game_->pid(), "quorrin"))
                if (box == top) return false;
            return true;
        }, 10s)) << "Return closed the message";
    }
    x_.activate(window_);
    xtest::xdotool("key Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

}  // namespace
