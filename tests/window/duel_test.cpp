// The duel played through the real window: the two chase views, each player's keys, and a hit
// with its messages, scripted with xdotool as two players would play it.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <thread>

#include "support/game_process.h"
#include "png_writer.h"
#include "support/x11_client.h"
#include "playing.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
using views::count;

constexpr const char* kTitle = "quorrin";  // the application title, from the executable's name

class Duel : public ::testing::Test {
protected:
    void SetUp() override {
        game_.emplace(QUORRIN_GAME, QUORRIN_GAME_DIR);
        auto w = playing::activeMaximisedWindow(x_, game_->pid());
        ASSERT_TRUE(w) << "the main window shown maximised";
        window_ = *w;
        std::this_thread::sleep_for(300ms);  // a few ticks drawn at the maximised size
        layout_ = views::layoutOf(x_, window_);
    }
    void TearDown() override { xtest::xdotool("keyup Up Down Left Right w a s d space shift"); }

    xtest::Image shot() const { return x_.capture(window_); }

    // Holds keys for a while, then lets go and waits for the picture to settle.
    void hold(const std::string& keys, std::chrono::milliseconds time) {
        xtest::xdotool("keydown --delay 0 " + keys);
        std::this_thread::sleep_for(time);
        xtest::xdotool("keyup --delay 0 " + keys);
        std::this_thread::sleep_for(150ms);
    }

    // Turns and steps are counted in ticks, whose pace depends on how fast this machine draws: it
    // is measured (some 2 s) by the tests that count in ticks, before they press anything.
    void measureTickRate() {
        ticksPerSecond_ = playing::ticksPerSecond(x_, window_);
        ASSERT_GT(ticksPerSecond_, 5);
    }

    // How long keys must be held for the game to act on them `ticks` times.
    std::chrono::milliseconds ticks(int count) const {
        return std::chrono::milliseconds(static_cast<long>(1000.0 * count / ticksPerSecond_));
    }

    // Holds keys until neither view changes any more (both teapots pushed into a corner).
    bool holdUntilStill(const std::string& keys, std::chrono::seconds timeout) {
        return playing::holdUntilStill(x_, window_, keys, timeout);
    }

    std::vector<Window> boxes() const { return x_.windowsOf(game_->pid(), kTitle); }

    xtest::Client x_;
    std::optional<xtest::GameProcess> game_;
    Window window_ = 0;
    views::Layout layout_{};
    double ticksPerSecond_ = 0;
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
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(moved) << "the player's own view changes";
    EXPECT_EQ(views::differing(before, shot(), other), 0) << "the other view stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Keys, DuelKeys,
                         ::testing::Values(KeyCase{"Up", true}, KeyCase{"Down", true}, KeyCase{"Left", true},
                                           KeyCase{"Right", true}, KeyCase{"w", false}, KeyCase{"s", false},
                                           KeyCase{"a", false}, KeyCase{"d", false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.key); });

TEST_F(Duel, AHitShowsTheWinnersMessageBallsFlyOnUnderItAndPlayGoesOnAfterwards) {
    ASSERT_NO_FATAL_FAILURE(measureTickRate());
    // Both teapots turn to about 45 degrees and drive into the far corner, where the clamp holds
    // them on exactly the same spot.
    hold("a Left", ticks(45));
    ASSERT_TRUE(holdUntilStill("w Up", 60s)) << "the teapots never came to rest in the corner";

    // The left teapot backs off along its line and turns a little, so that the other teapot stands
    // off to the side in its view; it keeps a heading between 0 and 90 degrees, so that driving on
    // brings it back into the same corner.
    hold("s", ticks(25));
    hold("d", ticks(20));
    xtest::Image duel = shot();
    std::filesystem::create_directories(QUORRIN_SCREENSHOTS);
    writePng(std::string(QUORRIN_SCREENSHOTS) + "/duel.png", duel.width, duel.height, duel.pixels, false);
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
    bool bothHit = xtest::waitUntil([&] { return boxes().size() == 2; }, 10s);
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
    std::this_thread::sleep_for(300ms);
    xtest::Image before = shot();
    hold("Up", 400ms);
    EXPECT_GT(views::differing(before, shot(), layout_.view(true)), 1000);

    xtest::xdotool("key Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

}  // namespace
