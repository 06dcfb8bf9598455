// The game played on the keyboard layouts players have, keys pressed by their place on the
// keyboard (their key codes), as a player's fingers press them: the letters of the active layout,
// the US positions where it has no Latin letters, and a right Shift key mapped as the left one.
// Each test starts its own X server and changes its layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/game_window.h"
#include "support/physical_keys.h"
#include "support/x11_client.h"
#include "support/x_server.h"
#include "playing.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;

bool ballColour(std::uint32_t p) {
    const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::abs(r - 230) <= 1 && std::abs(g - 128) <= 1 && std::abs(b - 128) <= 1;
}

// What a key of the left-hand player does: move the view or fire the ball.
enum class Effect { Moves, Fires };

// The game on an X server of its own with a window manager, its main window shown and active.
class KeyboardLayoutGame {
public:
    KeyboardLayoutGame() {
        xtest::XServerOptions options;
        options.screen = "800x600x24";
        server_.emplace(options);
        if (!server_->ok()) return;
        x_.emplace(server_->display());
    }
    bool ok() const { return x_.has_value(); }
    const std::string& display() const { return server_->display(); }
    xtest::Client& x() { return *x_; }

    // Starts the game and waits for its first frame; false if it never came.
    bool start() {
        xtest::LaunchOptions launch;
        launch.environment = {{"DISPLAY", display()}, {"WAYLAND_DISPLAY", std::nullopt},
                              {"SDL_VIDEODRIVER", std::nullopt}};
        game_.emplace(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
        auto w = xtest::activeMaximisedWindow(*x_, game_->pid());
        if (!w) return false;
        window_ = *w;
        layout_ = views::layoutOf(*x_, window_);
        return xtest::waitUntil(
            [&] { return views::count(x_->capture(window_), layout_.view(false), views::skin) > 100; });
    }

    // Holds the key that XKB names `key` until the left-hand view moves, then lets go; whether it
    // moved.
    bool moves(const std::string& key) {
        xtest::PhysicalKey physical(x_->display(), key);
        if (!physical.ok()) return false;
        const xtest::Rect view = layout_.view(false);
        const xtest::Image before = x_->capture(window_);
        physical.press();
        const bool moved = xtest::waitUntil(
            [&] { return views::differing(before, x_->capture(window_), view) > view.width * view.height / 20; }, 10s);
        physical.release();
        std::this_thread::sleep_for(150ms);  // the picture settles
        return moved;
    }

    // Presses the key that XKB names `key` until the left-hand player's ball flies; whether it did.
    // A ball stays at its teapot, out of sight, while the key is held, and flies when it is let go;
    // the key is held longer on each try, so that a slow tick still sees it down.
    bool fires(const std::string& key) {
        xtest::PhysicalKey physical(x_->display(), key);
        if (!physical.ok()) return false;
        const xtest::Rect view = layout_.view(false);
        const auto inSight = [&] { return views::count(x_->capture(window_), view, ballColour) > 5; };
        // A ball fired before has flown out of sight first.
        if (!xtest::waitUntil([&] { return !inSight(); }, 20s)) return false;
        const auto end = std::chrono::steady_clock::now() + 20s;
        for (auto hold = 20ms; std::chrono::steady_clock::now() < end; hold *= 2) {
            physical.press();
            std::this_thread::sleep_for(hold);
            physical.release();
            if (xtest::waitUntil(inSight, 1s)) return true;
        }
        return false;
    }

    // Escape ends the game with status 0.
    void quit() {
        xtest::PhysicalKey escape(x_->display(), "ESC");
        escape.press();
        escape.release();
        EXPECT_EQ(game_->waitForExit(10s), 0);
    }

private:
    std::optional<xtest::XServer> server_;
    std::optional<xtest::Client> x_;
    std::optional<xtest::GameProcess> game_;
    Window window_ = 0;
    views::Layout layout_{};
};

struct PlayerKey {
    const char* key;  // its XKB name, its place on the keyboard
    Effect effect;
};

struct LayoutCase {
    const char* name;
    const char* setxkbmap;  // the arguments that set the layout before the game starts
    int group;              // the group locked
    const char* xmodmap;    // a change to the key map after that, or null
    std::vector<PlayerKey> keys;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutPlayed : public ::testing::TestWithParam<LayoutCase> {};

// Each key that types (or, without Latin letters, stands where the US layout has) W, A, S or D
// moves the left-hand player's view; either Shift key fires that player's ball.
TEST_P(LayoutPlayed, TheLeftPlayersKeysActWhereTheLayoutPutsThem) {
    KeyboardLayoutGame game;
    ASSERT_TRUE(game.ok()) << "no X server";
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), c.setxkbmap)) << c.setxkbmap;
    xtest::lockGroup(game.x().display(), c.group);
    if (c.xmodmap) {
        const int rightShift = xtest::keycodeNamed(game.x().display(), "RTSH");
        ASSERT_TRUE(xtest::remapKeys(game.display(), "keycode " + std::to_string(rightShift) + " = " + c.xmodmap));
    }
    ASSERT_TRUE(game.start()) << "the game's first frame";
    for (const PlayerKey& k : c.keys)
        EXPECT_TRUE(k.effect == Effect::Moves ? game.moves(k.key) : game.fires(k.key)) << "the key " << k.key;
    game.quit();
}

const std::vector<PlayerKey> kUsPositions = {
    {"AD02", Effect::Moves}, {"AC01", Effect::Moves}, {"AC02", Effect::Moves}, {"AC03", Effect::Moves}};
// On the French AZERTY keyboard W is typed where the US layout has Z, and A where it has Q.
const std::vector<PlayerKey> kFrenchPositions = {
    {"AB01", Effect::Moves}, {"AD01", Effect::Moves}, {"AC02", Effect::Moves}, {"AC03", Effect::Moves}};

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutPlayed,
    ::testing::Values(LayoutCase{"Russian", "-layout ru", 0, nullptr, kUsPositions},
                      LayoutCase{"UsFrenchOnItsSecondGroup", "-layout us,fr", 1, nullptr, kFrenchPositions},
                      LayoutCase{"FrenchUsOnItsSecondGroup", "-layout fr,us", 1, nullptr, kUsPositions},
                      LayoutCase{"RightShiftMappedAsTheLeft", "-layout us", 0, "Shift_L",
                                 {{"LFSH", Effect::Fires}, {"RTSH", Effect::Fires}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The layout changed during play: the keys act as the new layout has them from then on.
TEST(LayoutChangedDuringPlay, TheLeftPlayersKeysFollowIt) {
    KeyboardLayoutGame game;
    ASSERT_TRUE(game.ok()) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout us"));
    ASSERT_TRUE(game.start()) << "the game's first frame";
    EXPECT_TRUE(game.moves("AD02")) << "W on the US layout";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout ru"));
    EXPECT_TRUE(game.moves("AD02")) << "W's place on the Russian layout";
    EXPECT_TRUE(game.moves("AC03")) << "D's place on the Russian layout";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout us,fr"));
    xtest::lockGroup(game.x().display(), 1);
    EXPECT_TRUE(game.moves("AB01")) << "W on the French layout, switched to";
    game.quit();
}

}  // namespace
