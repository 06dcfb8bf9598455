// The duel played through the real window: the two chase views, each player's keys, and a hit
// with its messages, scripted with xdotool as two players would play it.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <thread>

#include "duelists.h"
#include "support/game_process.h"
#include "support/game_window.h"
#include "png_writer.h"
#include "support/x11_client.h"
#include "playing.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
using views::count;

constexpr const char* kTitle = "quorrin";  // the application title, from the executable's name

class Duel : public xtest::MaximisedGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch(QUORRIN_GAME, QUORRIN_GAME_DIR));
        layout_ = views::layoutOf(x_, window_);
    }
    void TearDown() override { xtest::xdotool("keyup Up Down Left Right w a s d space shift"); }

    xtest::Image shot() const { return x_.capture(window_); }

    // Holds keys while the game ticks `count` times (a degree of turn, or a step, each), then lets
    // go and waits for the picture to rest.
    void holdForTicks(const std::string& keys, int count) {
        ASSERT_TRUE(playing::holdForTicks(x_, window_, keys, count)) << keys << " for " << count << " ticks";
    }

    // Holds keys until neither view changes any more (both teapots pushed into a corner).
    bool holdUntilStill(const std::string& keys, std::chrono::seconds timeout) {
        return playing::holdUntilStill(x_, window_, keys, timeout);
    }

    std::vector<Window> boxes() const { return x_.windowsOf(game_->pid(), kTitle); }

    views::Layout layout_{};
};

TEST_F(Duel, AtLaunchBothViewsShowTheirTeapotWithCyanAboveAndBelow) {
    xtest::Image image = shot();
    int top = layout_.view(true).y, bottom = top + layout_.view(true).height;
    EXPECT_EQ(count(image, {0, 0, image.width, top}, views::cyan), image.width * top);
    EXPECT_EQ(count(image, {0, bottom, image.width, image.height - bottom}, views::cyan),
              image.width * (image.height - bottom));
    for (bool right : {false, true}) {
        xtest::Rect v = layout_.view(right);
        EXPECT_EQ(count(image, v, views::cyan) + count(image, v, [](std::uint32_t p) { return p != 0x00FFFF; }),
                  v.width * v.height);
        // The teapot stands in the middle of its view, just below the horizon, seen from behind.
        xtest::Rect middle{v.x + v.width / 2 - v.width / 10, v.y + v.height / 2, v.width / 5, v.height / 4};
        EXPECT_GT(count(image, middle, views::skin), middle.width * middle.height / 5) << (right ? "right" : "left");
        // Sky above the floor's far edge, floor below it.
        EXPECT_GT(count(image, {v.x, v.y, v.width, v.height / 4}, views::cyan), v.width * v.height / 5);
        EXPECT_EQ(count(image, {v.x, v.y + v.height * 7 / 8, v.width, v.height / 8}, views::cyan), 0);
    }
}

struct KeyCase {
    const char* key;
    bool movesRightView;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.key; }


class DuelKeys : public Duel, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DuelKeys, HoldingAPlayersKeyMovesOnlyThatPlayersView) {
    xtest::Rect own = layout_.view(GetParam().movesRightView), other = layout_.view(!GetParam().movesRightView);
    xtest::Image before = shot();
    xtest::xdotool(std::string("keydown ") + GetParam().key);
    bool moved = xtest::waitUntil([&] { return views::differing(before, shot(), own) > own.width * own.height / 20; },
                                  10s);
    xtest::xdotool(std::string("keyup ") + GetParam().key);
    EXPECT_TRUE(xtest::SwapWatcher(x_, window_).waitForRest()) << "the picture comes to rest";
    EXPECT_TRUE(moved) << "the player's own view changes";
    EXPECT_EQ(views::differing(before, shot(), other), 0) << "the other view stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Keys, DuelKeys,
                         ::testing::Values(KeyCase{"Up", true}, KeyCase{"Down", true}, KeyCase{"Left", true},
                                           KeyCase{"Right", true}, KeyCase{"w", false}, KeyCase{"s", false},
                                           KeyCase{"a", false}, KeyCase{"d", false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.key); });

TEST_F(Duel, AHitShowsTheWinnersMessageBallsFlyOnUnderItAndPlayGoesOnAfterwards) {
    // The game ticks at a pace this machine can draw; it is counted from the window's swaps.
    EXPECT_GT(playing::ticksPerSecond(x_, window_), 5);
    // Both teapots turn to about 45 degrees and drive into the far corner, where the clamp holds
    // them on exactly the same spot (in the small window; the window is maximised again after).
    ASSERT_TRUE(Duelists(x_, *game_, window_).meetInTheCorner()) << "the teapots never came to rest in the corner";

    // The left teapot backs off along its line and turns a little, so that the other teapot stands
    // off to the side in its view; it keeps a heading between 0 and 90 degrees, so that driving on
    // brings it back into the same corner.
    ASSERT_NO_FATAL_FAILURE(holdForTicks("s", 25));
    ASSERT_NO_FATAL_FAILURE(holdForTicks("d", 20));
    xtest::Image duel = shot();
    std::filesystem::create_directories(QUORRIN_SCREENSHOTS);
    writePng((std::filesystem::path(QUORRIN_SCREENSHOTS) / "duel.png").string(), duel.width, duel.height, duel.pixels, false);
    xtest::Rect leftView = layout_.view(false);
    xtest::Rect ownTeapot{leftView.x + leftView.width * 2 / 5, leftView.y, leftView.width / 5, leftView.height};
    EXPECT_GT(count(duel, leftView, views::skin) - count(duel, ownTeapot, views::skin), 100)
        << "the left view shows the other teapot beside its own";

    ASSERT_TRUE(holdUntilStill("w", 30s)) << "back into the corner";

    // Both fire at once from the same spot: the keys go down while the game is stopped between
    // ticks, so that it takes both up in the same tick. The right ball hits first; under its message
    // the left ball, still in flight, hits in a nested tick and its message opens on top.
    ASSERT_TRUE(game_->suspendBetweenTicks());
    xtest::xdotool("keydown --delay 0 space shift");
    game_->resume();
    bool bothHit = xtest::waitUntil([&] { return boxes().size() == 2; }, 60s);
    xtest::xdotool("keyup --delay 0 space shift");
    ASSERT_TRUE(bothHit) << "two messages stacked";
    auto stacked = boxes();
    for (Window box : stacked) EXPECT_EQ(x_.title(box), kTitle);

    // Ticks keep coming underneath: where the boxes were, the window system paints the main window
    // black when they are moved away, and a tick draws it again.
    const xtest::Rect main = x_.clientRect(window_), box = x_.clientRect(stacked.back());
    for (Window b : stacked) xtest::xdotool("windowmove " + std::to_string(b) + " 0 0");
    ASSERT_TRUE(xtest::waitUntil([&] {
        for (Window b : stacked)
            if (x_.clientRect(b).x + x_.clientRect(b).width > box.x) return false;
        return true;
    })) << "the boxes moved aside";
    const xtest::Rect uncovered{box.x - main.x, box.y - main.y, box.width, box.height};
    auto blackUncovered = [&] { return count(shot(), uncovered, [](std::uint32_t p) { return p == 0; }); };
    EXPECT_TRUE(xtest::waitUntil([&] { return blackUncovered() == 0; }, 5s))
        << blackUncovered() << " black pixels where the top box was";

    // The newest box has the keyboard; Enter closes it, Escape the one below, not the main window.
    auto active = [&] { auto v = x_.cardinals(x_.root(), "_NET_ACTIVE_WINDOW"); return v.empty() ? 0ul : v[0]; };
    ASSERT_TRUE(xtest::waitUntil([&] { return active() == stacked.back(); }, 5s));
    xtest::xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return boxes().size() == 1; }, 5s));
    ASSERT_TRUE(xtest::waitUntil([&] { return active() == stacked.front(); }, 5s));
    xtest::xdotool("key Escape");
    ASSERT_TRUE(xtest::waitUntil([&] { return boxes().empty(); }, 5s));
    EXPECT_FALSE(game_->waitForExit(300ms)) << "Escape closed the message, not the game";

    // Play goes on: the main window has the keys again.
    ASSERT_TRUE(xtest::waitUntil([&] { return active() == window_; }, 5s));
    std::this_thread::sleep_for(300ms);  // input reaches a window a moment after it has the focus
    EXPECT_TRUE(playing::holdUntilChanged(x_, window_, "Up", layout_.view(true), 1000))
        << "a held key moves the view again";

    xtest::xdotool("key Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

}  // namespace
