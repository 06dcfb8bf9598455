// The game played on the keyboard layouts players have, keys pressed by their place on the
// keyboard (their key codes), as a player's fingers press them: the letters of the active layout,
// the US positions where it has no Latin letters, and a right Shift key mapped as the left one.
// Each test starts its own X server and changes its layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

    // Holds the key that XKB names `key` until the view of one player (the left-hand one's unless
    // `rightView`) moves, then lets go; whether it moved.
    bool moves(const std::string& key, bool rightView = false) { return movesOnly({key}, rightView, false); }

    // Holds the keys that XKB names (in turn, all at once) until the view of one player moves, then
    // lets go; whether it moved and, when `otherStill`, the other player's view did not.
    bool movesOnly(const std::vector<std::string>& keys, bool rightView, bool otherStill = true) {
        std::vector<std::unique_ptr<xtest::PhysicalKey>> held;
        for (const std::string& key : keys) {
            held.push_back(std::make_unique<xtest::PhysicalKey>(x_->display(), key));
            if (!held.back()->ok()) return false;
        }
        const xtest::Rect view = layout_.view(rightView), other = layout_.view(!rightView);
        const xtest::Image before = x_->capture(window_);
        for (auto& key : held) key->press();
        const bool moved = xtest::waitUntil(
            [&] { return views::differing(before, x_->capture(window_), view) > view.width * view.height / 20; }, 10s);
        const bool still = views::differing(before, x_->capture(window_), other) == 0;
        held.clear();
        std::this_thread::sleep_for(150ms);  // the picture settles
        return moved && (still || !otherStill);
    }

    // Presses the key that XKB names `key` until the ball of one player (the left-hand one's unless
    // `rightView`) flies; whether it did. A ball stays at its teapot, out of sight, while the key is
    // held, and flies when it is let go; the key is held longer on each try, so that a slow tick
    // still sees it down.
    bool fires(const std::string& key, bool rightView = false) {
        xtest::PhysicalKey physical(x_->display(), key);
        if (!physical.ok()) return false;
        const xtest::Rect view = layout_.view(rightView);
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

    // Escape (or the key that XKB names `key`) ends the game with status 0.
    void quit(const std::string& key = "ESC") {
        xtest::PhysicalKey escape(x_->display(), key);
        escape.press();
        escape.release();
        EXPECT_EQ(game_->waitForExit(10s), 0) << "the key " << key << " ends the game";
    }

    // Presses and lets go the key that XKB names `key`.
    void tap(const std::string& key) {
        xtest::PhysicalKey physical(x_->display(), key);
        physical.press();
        physical.release();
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

// The keypad with NumLock off steers as the arrows do; with NumLock on it gives its digits, which
// act on nothing; NumLock pressed during play is followed from then on.
TEST(KeypadDuringPlay, FollowsNumLock) {
    KeyboardLayoutGame game;
    ASSERT_TRUE(game.ok()) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout us"));
    xtest::setNumLock(game.x().display(), false);
    ASSERT_TRUE(game.start()) << "the game's first frame";
    EXPECT_TRUE(game.moves("KP8", true)) << "keypad 8 drives the right-hand teapot forward with NumLock off";
    game.tap("NMLK");
    // W moves the left-hand view meanwhile: the ticks have read the keypad key held all along.
    EXPECT_TRUE(game.movesOnly({"KP8", "AD02"}, false)) << "keypad 8 with NumLock on moves nothing";
    game.tap("NMLK");
    EXPECT_TRUE(game.moves("KP4", true)) << "keypad 4 turns the right-hand teapot with NumLock off again";
    game.quit();
}

// Caps Lock made Escape (setxkbmap -option caps:escape) closes the game, as Escape does.
TEST(RemappedKeysDuringPlay, CapsLockAsEscapeEndsTheGame) {
    KeyboardLayoutGame game;
    ASSERT_TRUE(game.ok()) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout us -option caps:escape"));
    ASSERT_TRUE(game.start()) << "the game's first frame";
    game.quit("CAPS");
}

// A letter's key mapped to another key's symbol acts as that key, not as its letter.
TEST(RemappedKeysDuringPlay, ALetterKeyActsAsTheSymbolItIsGiven) {
    KeyboardLayoutGame game;
    ASSERT_TRUE(game.ok()) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(game.display(), "-layout us"));
    const auto keycode = [&](const char* key) { return std::to_string(xtest::keycodeNamed(game.x().display(), key)); };
    ASSERT_TRUE(xtest::remapKeys(game.display(), "keycode " + keycode("AC01") + " = Left"));
    ASSERT_TRUE(game.start()) << "the game's first frame";
    EXPECT_TRUE(game.movesOnly({"AC01"}, true))
        << "A's key mapped to Left turns the right-hand teapot, not the left one";
    ASSERT_TRUE(xtest::remapKeys(game.display(), "keycode " + keycode("AD01") + " = Shift_R"));
    EXPECT_TRUE(game.fires("AD01")) << "Q's key mapped to Shift_R fires the left-hand ball";
    ASSERT_TRUE(xtest::remapKeys(game.display(), "keycode " + keycode("AD01") + " = space"));
    EXPECT_TRUE(game.fires("AD01", true)) << "Q's key mapped to space fires the right-hand ball";
    game.quit();
}

}  // namespace
