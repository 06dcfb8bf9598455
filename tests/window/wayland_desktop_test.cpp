// The game on a Wayland desktop with no X server (sway, headless), as a player plays it there:
// each player's keys, the win message and the keys that close it, ending, resizing; and no X
// connection at all, even with DISPLAY set.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <cstddef>
#include <cstdio>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/forms/title.h"
#include "support/game_output.h"
#include "support/game_process.h"
#include "support/game_sleeps.h"
#include "support/picture.h"
#include "support/teapot_skin.h"
#include "support/wayland_desktop.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

// The boxes' caption: the application title, made from the executable's name by the game's rule.
std::string applicationTitle() { return platform::applicationTitleFrom(QUORRIN_GAME); }

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s,
               std::chrono::milliseconds step = 20ms) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

using picture::count;
using picture::cyan;
using picture::differing;

// Whether a line of Wayland's protocol log is a request to commit a surface,
// "... -> wl_surface@<id>.commit()".
bool isSurfaceCommit(const std::string& line) {
    const std::string request = "-> wl_surface@";
    for (std::size_t at = line.find(request); at != std::string::npos; at = line.find(request, at + 1)) {
        std::size_t end = at + request.size();
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (end > at + request.size() && line.compare(end, 9, ".commit()") == 0) return true;
    }
    return false;
}

// The views span the client rows from the bottom fifth to four fifths up, each half as wide as the
// window (on Wayland the window's outer size is its client size: the compositor's frame is its own).
wtest::Rect viewOf(const wtest::Image& image, bool right) {
    int q = image.height / 5, half = image.width / 2;
    return {right ? half : 0, image.height - 4 * q, half, 3 * q};
}

// What the plain drawing of the window shows, whatever its size: cyan sky above and below both
// views, and in each view its teapot in the middle with sky above the floor.
void expectPlainDrawing(const wtest::Image& image) {
    ASSERT_GT(image.width, 0);
    wtest::Rect left = viewOf(image, false);
    int top = left.y, bottom = top + left.height;
    EXPECT_EQ(count(image, {0, 0, image.width, top}, cyan), image.width * top);
    EXPECT_EQ(count(image, {0, bottom, image.width, image.height - bottom}, cyan), image.width * (image.height - bottom));
    for (bool right : {false, true}) {
        wtest::Rect v = viewOf(image, right);
        wtest::Rect middle{v.x + v.width / 2 - v.width / 10, v.y + v.height / 2, v.width / 5, v.height / 4};
        EXPECT_GT(count(image, middle, isTeapotSkin), middle.width * middle.height / 5) << (right ? "right" : "left");
        EXPECT_GT(count(image, {v.x, v.y, v.width, v.height / 4}, cyan), v.width * v.height / 5);
        EXPECT_EQ(count(image, {v.x, v.y + v.height * 7 / 8, v.width, v.height / 8}, cyan), 0);
    }
}

class WaylandGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop_.failure().empty()) GTEST_SKIP() << "no Wayland desktop here: " << desktop_.failure();
    }

    // Starts the game, its standard error (Wayland's protocol log when asked for) in a file.
    void launch(std::vector<std::pair<std::string, std::optional<std::string>>> extra = {},
                const std::string& workingDirectory = QUORRIN_GAME_DIR) {
        desktop_.activateKeyboard();
        xtest::LaunchOptions options = desktop_.launchOptions(std::move(extra));
        options.stderrPath = logs_.path() + "/stderr";
        game_.emplace(QUORRIN_GAME, workingDirectory, options);
    }

    // Starts the game and waits for its window to have the keyboard and show the duel.
    void launchAndPlay(std::vector<std::pair<std::string, std::optional<std::string>>> extra = {}) {
        launch(std::move(extra));
        auto w = desktop_.waitForWindow(game_->pid(), kCaption);
        ASSERT_TRUE(w) << "the main window";
        ASSERT_TRUE(waitUntil([&] { return mainWindow().focused; })) << "the main window has the keyboard";
        ASSERT_TRUE(waitUntil([&] {
            wtest::Image image = shot();
            return image.width > 0 && count(image, viewOf(image, true), isTeapotSkin) > 100;
        })) << "the duel drawn";
    }

    wtest::Window mainWindow() const {
        for (const wtest::Window& w : desktop_.windowsOf(game_->pid()))
            if (w.title == kCaption) return w;
        return {};
    }

    std::vector<wtest::Window> boxes() const {
        std::vector<wtest::Window> found;
        for (const wtest::Window& w : desktop_.windowsOf(game_->pid()))
            if (w.title == applicationTitle()) found.push_back(w);
        return found;
    }

    wtest::Image shot() const { return desktop_.capture(mainWindow().client); }

    // Holds keys (wtype's names) for `time`, then lets them go.
    std::string holding(const std::vector<std::string>& keys, std::chrono::milliseconds time) const {
        std::string press, release;
        for (const std::string& k : keys) {
            press += " -P " + k;
            release += " -p " + k;
        }
        return press + " -s " + std::to_string(time.count()) + release;
    }
    void hold(const std::vector<std::string>& keys, std::chrono::milliseconds time) const {
        desktop_.type(holding(keys, time));
    }

    // Buffer swaps of the game so far, from its protocol log (launched with WAYLAND_DEBUG=1): each
    // swap commits the window's surface.
    int commits() const {
        std::ifstream in(logs_.path() + "/stderr");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += isSurfaceCommit(line);
        return n;
    }

    // Ticks a second, counted from the swaps while the right-hand teapot turns (a tick that changes
    // nothing draws nothing); the teapot then turns back for as long.
    double ticksPerSecond() const {
        int before = commits();
        hold({"Left"}, 1000ms);
        int turned = commits() - before;
        hold({"Right"}, 1000ms);
        return turned;
    }

    // Holds keys until the whole window stays unchanged over three looks and over a hundred of the
    // game's ticks (what is driven is held by the arena's edge), then lets go.
    bool holdUntilStill(const std::vector<std::string>& keys, std::chrono::milliseconds timeout) const {
        std::string press, release;
        for (const std::string& k : keys) {
            press += " -P " + k;
            release += " -p " + k;
        }
        wtest::WaylandDesktop::Typing held(desktop_, press + " -s " + std::to_string(timeout.count()) + release);
        wtest::Image before = shot();
        int stillFor = 0;
        std::optional<long> since = playing::sleepsOf(game_->pid());  // when the picture last changed
        bool still = waitUntil(
            [&] {
                wtest::Image now = shot();
                if (differing(before, now, {0, 0, now.width, now.height}) == 0) {
                    ++stillFor;
                } else {
                    stillFor = 0;
                    since = playing::sleepsOf(game_->pid());
                }
                before = std::move(now);
                // A machine too busy to run the game for a while looks still too: the ticks must
                // have come as well.
                return stillFor >= 3 && since && playing::sleepsOf(game_->pid()).value_or(0) >= *since + 100;
            },
            timeout, 150ms);
        held.stop();
        desktop_.type(release);
        return still;
    }

    // Runs `drive` in a small window, as the X11 tests drive to a hit (small_window.h): the game's
    // window floated at the restored window's size (451 x 316, its frame included), then tiled
    // again at the size it had. Each time it waits for the duel drawn at the window's size and at
    // rest.
    bool inASmallWindow(const std::function<bool()>& drive) const {
        const wtest::Rect large = mainWindow().client;
        const std::string game = "[pid=" + std::to_string(game_->pid()) + "] ";
        auto drawnAtRest = [&](const std::function<bool(const wtest::Window&)>& placed) {
            return waitUntil([&] {
                const wtest::Window w = mainWindow();
                if (!placed(w)) return false;
                const wtest::Image image = desktop_.capture(w.client);
                return image.width == w.client.width && count(image, viewOf(image, true), isTeapotSkin) > 20 &&
                       differing(image, desktop_.capture(w.client), {0, 0, image.width, image.height}) == 0;
            }, 30s, 50ms);
        };
        if (!desktop_.command(game + "floating enable, resize set 451 316") ||
            !drawnAtRest([&](const wtest::Window& w) {
                return w.floating && w.client.width < 451 && w.client.height < 316 && w.client.width > 400;
            })) {
            const wtest::Window w = mainWindow();
            ADD_FAILURE() << "the window never came to rest at 451 x 316: it is " << w.client.width << " x "
                          << w.client.height << (w.floating ? ", floating" : ", tiled");
            return false;
        }
        const bool driven = drive();
        if (!desktop_.command(game + "floating disable") ||
            !drawnAtRest([&](const wtest::Window& w) { return !w.floating && w.client == large; })) {
            ADD_FAILURE() << "the window never came back to rest at its " << large.width << " x " << large.height;
            return false;
        }
        return driven;
    }

    wtest::WaylandDesktop desktop_;
    xtest::TempDir logs_;
    std::optional<xtest::GameProcess> game_;
};

struct KeyCase {
    const char* key;  // wtype's name of the key
    bool rightView;   // whose view it changes: the right-hand player's or the left-hand one's
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.key; }

class WaylandMoves : public WaylandGame, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WaylandMoves, HoldingAPlayersKeyMovesOnlyThatPlayersView) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    const wtest::Image before = shot();
    const wtest::Rect own = viewOf(before, GetParam().rightView), other = viewOf(before, !GetParam().rightView);
    bool moved = false;
    {
        wtest::WaylandDesktop::Typing held(desktop_, holding({GetParam().key}, 3000ms));
        moved = waitUntil([&] { return differing(before, shot(), own) > own.width * own.height / 20; });
    }
    EXPECT_TRUE(moved) << "the player's own view changes";
    EXPECT_EQ(differing(before, shot(), other), 0) << "the other view stays as it was";
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, WaylandMoves,
                         ::testing::Values(KeyCase{"Up", true}, KeyCase{"Down", true}, KeyCase{"Left", true},
                                           KeyCase{"Right", true}, KeyCase{"w", false}, KeyCase{"s", false},
                                           KeyCase{"a", false}, KeyCase{"d", false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.key); });

// The keypad with NumLock off steers the right-hand teapot as the arrows do. NumLock pressed, its
// keys give their digits, which act on nothing: keypad 4 held with W moves only the left-hand view.
// (Keypad 4 turns, which no edge of the arena stops.)
TEST_F(WaylandGame, TheKeypadFollowsNumLock) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    const wtest::Image before = shot();
    const wtest::Rect right = viewOf(before, true), left = viewOf(before, false);
    {
        wtest::WaylandDesktop::Typing held(desktop_, holding({"KP_4"}, 3000ms));
        EXPECT_TRUE(waitUntil([&] { return differing(before, shot(), right) > right.width * right.height / 20; }))
            << "keypad 4 with NumLock off turns the right-hand teapot";
        held.stop();
    }
    // The picture at rest once the key is let go.
    wtest::Image still = shot();
    ASSERT_TRUE(waitUntil(
        [&] {
            wtest::Image now = shot();
            const bool same = differing(still, now, {0, 0, now.width, now.height}) == 0;
            still = std::move(now);
            return same;
        },
        10s, 150ms));
    {
        // One keyboard presses NumLock and then holds both keys.
        wtest::WaylandDesktop::Typing held(desktop_, "-k Num_Lock" + holding({"KP_4", "w"}, 3000ms));
        EXPECT_TRUE(waitUntil([&] { return differing(still, shot(), left) > left.width * left.height / 20; }))
            << "W drives the left-hand teapot";
        EXPECT_EQ(differing(still, shot(), right), 0) << "keypad 4 with NumLock on moves nothing";
        held.stop();
    }
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

class WaylandFire : public WaylandGame, public ::testing::WithParamInterface<KeyCase> {};

// A ball leaves the player's teapot: that player's view shows it flying off.
TEST_P(WaylandFire, AFireKeyFiresThatPlayersBall) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    const wtest::Image before = shot();
    const wtest::Rect own = viewOf(before, GetParam().rightView);
    bool fired = false;
    {
        wtest::WaylandDesktop::Typing held(desktop_, holding({GetParam().key}, 300ms));
        fired = waitUntil([&] { return differing(before, shot(), own) > 0; });
    }
    EXPECT_TRUE(fired) << "the ball in the player's view";
}

INSTANTIATE_TEST_SUITE_P(Keys, WaylandFire,
                         ::testing::Values(KeyCase{"space", true}, KeyCase{"Shift_L", false},
                                           KeyCase{"Shift_R", false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.key); });

class WaylandWinMessage : public WaylandGame, public ::testing::WithParamInterface<const char*> {};

// Both teapots driven into the far corner stand on the same spot; the right-hand player fires and
// hits at once. The message opens over the main window with the keyboard, under the application
// title; the fire key, still held as it opens, does not close it; the key closes it and play goes on.
TEST_P(WaylandWinMessage, AHitOpensTheMessageAndTheKeyClosesIt) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay({{"WAYLAND_DEBUG", "1"}}));
    const double rate = ticksPerSecond();
    ASSERT_GT(rate, 5);
    // About 45 degrees: between 0 and 90 both drive into the same corner (in a small window).
    ASSERT_TRUE(inASmallWindow([&] {
        const double smallRate = ticksPerSecond();  // the pace in the small window
        hold({"a", "Left"}, std::chrono::milliseconds(static_cast<long>(1000.0 * 45 / smallRate)));
        return smallRate > 5 && holdUntilStill({"w", "Up"}, 120s);
    })) << "the teapots never came to rest in the corner";

    bool opened = false;
    {
        wtest::WaylandDesktop::Typing fire(desktop_, holding({"space"}, 2000ms));
        opened = waitUntil([&] { return boxes().size() == 1; }, 60s);
        if (!opened) {
            wtest::Image image = shot();
            std::ofstream out(logs_.path() + "/../wayland-no-hit.ppm");
            out << "P6 " << image.width << " " << image.height << " 255\n";
            for (std::uint32_t p : image.pixels) out << char(p >> 16) << char(p >> 8) << char(p);
        }
    }
    ASSERT_TRUE(opened) << "the win message";
    ASSERT_EQ(boxes().size(), 1u) << "the fire key, held as it opened and let go, did not close the message";
    const wtest::Window box = boxes().front();
    EXPECT_TRUE(box.floating) << "over the main window, not tiled beside it";
    EXPECT_TRUE(waitUntil([&] { return !boxes().empty() && boxes().front().focused; })) << "the message has the keyboard";

    desktop_.type(std::string("-k ") + GetParam());
    EXPECT_TRUE(waitUntil([&] { return boxes().empty(); })) << GetParam() << " closes the message";
    EXPECT_FALSE(game_->waitForExit(300ms)) << "the game goes on";
    EXPECT_TRUE(waitUntil([&] { return mainWindow().focused; })) << "the main window has the keyboard again";
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, WaylandWinMessage, ::testing::Values("Return", "Escape", "space"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Both fire at once from the same spot (the keys go down while the game is stopped, so that one
// tick takes them both up): the right ball hits first, and under its message the left
// one hits in a nested tick, its message on top. The top one has the keyboard; Enter closes it and
// the one below takes the keyboard; Escape closes that one, not the game.
TEST_F(WaylandGame, TwoHitsStackTheirMessagesAndEachClosesInTurn) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay({{"WAYLAND_DEBUG", "1"}}));
    const double rate = ticksPerSecond();
    ASSERT_GT(rate, 5);
    ASSERT_TRUE(inASmallWindow([&] {
        const double smallRate = ticksPerSecond();  // the pace in the small window
        hold({"a", "Left"}, std::chrono::milliseconds(static_cast<long>(1000.0 * 45 / smallRate)));
        return smallRate > 5 && holdUntilStill({"w", "Up"}, 120s);
    })) << "the teapots never came to rest in the corner";

    bool stacked = false;
    {
        // A Wayland client is told of keys only by events, and the keys a tick reads are SDL's record
        // of them, which changes only as the message loop reads the events, between ticks: a stop
        // anywhere, even inside a tick, holds both presses for the same tick. (A stop between ticks
        // may never come on a busy machine: the game, behind its ticks, goes from one to the next
        // without waiting.)
        game_->suspend();
        wtest::WaylandDesktop::Typing fire(desktop_, holding({"space", "Shift_L"}, 2000ms));
        const bool typed = fire.waitUntilSleeping();  // both presses wait in the stopped game's queue
        game_->resume();
        ASSERT_TRUE(typed);
        stacked = waitUntil([&] { return boxes().size() == 2; }, 60s);
    }
    ASSERT_TRUE(stacked) << "two messages stacked";
    for (const wtest::Window& box : boxes()) EXPECT_TRUE(box.floating);
    ASSERT_TRUE(waitUntil([&] { auto b = boxes(); return b.size() == 2 && b.back().focused; }))
        << "the top message has the keyboard";
    desktop_.type("-k Return");
    ASSERT_TRUE(waitUntil([&] { return boxes().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { auto b = boxes(); return b.size() == 1 && b.front().focused; }))
        << "the message below has the keyboard";
    desktop_.type("-k Escape");
    ASSERT_TRUE(waitUntil([&] { return boxes().empty(); }));
    EXPECT_FALSE(game_->waitForExit(300ms)) << "Escape closed the message, not the game";
    EXPECT_TRUE(waitUntil([&] { return mainWindow().focused; }));
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

// One shot, then nothing held: the ball keeps every tick drawing while any view could show it,
// hundreds of ticks however fast they come, since it flies 0.06 a tick; once it is out of reach for
// good the game sleeps as before the shot: its window committed no more, about a wake-up a second
// (its longest wait) and no processor time to speak of.
TEST_F(WaylandGame, SleepsOnceTheBallOfAShotIsOutOfReach) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay({{"WAYLAND_DEBUG", "1"}}));
    const int before = commits();
    {
        // Held until the ball flies (the frames come), however long the game takes to see the key.
        wtest::WaylandDesktop::Typing held(desktop_, holding({"Shift_L"}, 60000ms));
        const bool fired = waitUntil([&] { return commits() > before + 5; }, 60s);
        held.stop();
        desktop_.type("-p Shift_L");
        ASSERT_TRUE(fired) << "the ball fired";
    }
    struct Spell {
        int frames;
        long sleeps;
        std::chrono::milliseconds processorTime;
    } still{};
    // Spells of three seconds until one has no frame: a busy machine may hold the game back for a
    // while in mid-flight.
    for (int spell = 0; spell < 40; ++spell) {
        const int frames = commits();
        const std::optional<long> sleeps = playing::sleepsOf(game_->pid());
        const std::chrono::milliseconds time = game_->cpuTime();
        std::this_thread::sleep_for(3s);
        still = {commits() - frames, playing::sleepsOf(game_->pid()).value_or(0) - sleeps.value_or(0),
                 game_->cpuTime() - time};
        if (still.frames == 0) break;
    }
    EXPECT_EQ(still.frames, 0) << "the frames stopped";
    EXPECT_GT(commits() - before, 300) << "the ball kept the ticks drawing all the way out of reach";
    EXPECT_LE(still.sleeps, 3 + 6) << "wake-ups in 3 s";
    EXPECT_LE(still.processorTime, 30ms);
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

struct EndCase {
    const char* name;
    std::function<bool(const wtest::WaylandDesktop&, pid_t)> end;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class WaylandEnd : public WaylandGame, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WaylandEnd, EndsTheGameWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    ASSERT_TRUE(GetParam().end(desktop_, game_->pid()));
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WaylandEnd,
    ::testing::Values(EndCase{"Escape", [](const wtest::WaylandDesktop& d, pid_t) { return d.type("-k Escape"); }},
                      EndCase{"CloseRequest",
                              [](const wtest::WaylandDesktop& d, pid_t pid) {
                                  return d.command("[pid=" + std::to_string(pid) + "] kill");
                              }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

struct SizeChange {
    const char* command;             // a sway command on the main window
    std::optional<wtest::Rect> size;  // the client size it gives, when known
};

// Restored (floated: the window takes its own size, the stored one), resized, then tiled again:
// each time the window shows the plain drawing at its new size.
TEST_F(WaylandGame, ARestoreOrResizeGivesThePlainDrawing) {
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    const wtest::Rect tiled = mainWindow().client;
    const std::string window = "[pid=" + std::to_string(game_->pid()) + "] ";
    const SizeChange changes[] = {{"floating enable", wtest::Rect{0, 0, 451, 316}},
                                  {"resize set 640 400", std::nullopt},
                                  {"floating disable", wtest::Rect{0, 0, tiled.width, tiled.height}}};
    for (const SizeChange& change : changes) {
        SCOPED_TRACE(change.command);
        const wtest::Rect was = mainWindow().client;
        ASSERT_TRUE(desktop_.command(window + change.command));
        ASSERT_TRUE(waitUntil([&] {
            wtest::Rect now = mainWindow().client;
            return now.width != was.width || now.height != was.height;
        })) << "the window took its new size";
        if (change.size) {
            EXPECT_EQ(mainWindow().client.width, change.size->width);
            EXPECT_EQ(mainWindow().client.height, change.size->height);
        }
        // The picture settles once the game has drawn at the new size.
        wtest::Image image;
        waitUntil([&] {
            image = shot();
            return image.width > 0 && count(image, {0, 0, image.width, image.height}, [](std::uint32_t p) {
                       return p == 0;
                   }) == 0 && count(image, viewOf(image, false), isTeapotSkin) > 100;
        });
        expectPlainDrawing(image);
    }
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

struct NoOpenGLCase {
    const char* name;
    long addressSpaceKb;     // a limit under which the renderer cannot start (0: none)
    bool floorNotABitmap;    // "Invalid Bitmap" under "Error"; otherwise no textures: the error box
};
void PrintTo(const NoOpenGLCase& c, std::ostream* out) { *out << c.name; }

class WaylandWithoutOpenGL : public WaylandGame, public ::testing::WithParamInterface<NoOpenGLCase> {};

// Where OpenGL cannot be had, a box is still shown, with its text and its button on its face
// colour, and answers Enter; the game goes on in a black window that Escape ends, and says once why
// there is no picture.
TEST_P(WaylandWithoutOpenGL, ABoxIsShownAndAnswersEnterAndTheGameGoesOnInABlackWindow) {
#if defined(__SANITIZE_ADDRESS__)
    if (GetParam().addressSpaceKb) GTEST_SKIP() << "AddressSanitizer reserves far more address space than any such limit allows";
#endif
    xtest::TempDir folder;
    if (GetParam().floorNotABitmap) {
        std::filesystem::create_directories(folder.path() + "/textures");
        std::filesystem::copy_file(std::string(QUORRIN_GAME_DIR) + "/textures/tea.bmp",
                                   folder.path() + "/textures/tea.bmp");
        std::ofstream(folder.path() + "/textures/wall.bmp") << std::string(4096, 'x');
    }
    desktop_.activateKeyboard();
    xtest::LaunchOptions options = desktop_.launchOptions();
    options.stderrPath = logs_.path() + "/stderr";
    if (GetParam().addressSpaceKb) options.addressSpaceKb = GetParam().addressSpaceKb;
    game_.emplace(QUORRIN_GAME, folder.path(), options);
    const std::string caption = GetParam().floorNotABitmap ? "Error" : applicationTitle();
    auto box = desktop_.waitForWindow(game_->pid(), caption, 30s);
    ASSERT_TRUE(box) << xtest::readAll(logs_.path() + "/stderr");
    ASSERT_TRUE(waitUntil([&] {
        for (const wtest::Window& w : desktop_.windowsOf(game_->pid()))
            if (w.title == caption) return w.focused;
        return false;
    })) << "the box has the keyboard";
    // Its picture: the face colour, with text and the button's border drawn on it.
    wtest::Image image;
    const auto face = [](std::uint32_t p) { return p == 0xF0F0F0; };
    const auto dark = [](std::uint32_t p) { return (p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };
    const auto buttonBorder = [](std::uint32_t p) { return p == 0x0078D7; };
    const wtest::Rect all{0, 0, box->client.width, box->client.height};
    EXPECT_TRUE(waitUntil([&] {
        image = desktop_.capture(box->client);
        return image.width > 0 && count(image, all, face) > all.width * all.height / 2;
    })) << "the box's face";
    EXPECT_GT(count(image, all, dark), 20) << "its text";
    EXPECT_GT(count(image, all, buttonBorder), 100) << "its button";

    desktop_.type("-k Return");
    ASSERT_TRUE(waitUntil([&] {
        for (const wtest::Window& w : desktop_.windowsOf(game_->pid()))
            if (w.title == caption) return false;
        return true;
    })) << "Enter closed the box";
    ASSERT_TRUE(desktop_.waitForWindow(game_->pid(), kCaption)) << "the main window";
    ASSERT_TRUE(waitUntil([&] { return mainWindow().focused; }));
    EXPECT_TRUE(waitUntil([&] {
        wtest::Image i = shot();
        return i.width > 0 && count(i, {0, 0, i.width, i.height}, [](std::uint32_t p) { return p == 0; }) ==
                                  i.width * i.height;
    })) << "the black background";
    EXPECT_TRUE(game_->running());
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0) << xtest::readAll(logs_.path() + "/stderr");
    int said = 0;
    for (const std::string& line : xtest::gameLines(logs_.path() + "/stderr"))
        said += line.rfind("quorrin: OpenGL is not available: ", 0) == 0;
    EXPECT_EQ(said, 1) << xtest::readAll(logs_.path() + "/stderr");
}

// Under these limits the probe finds that the renderer cannot start (as on X11, where the game
// then runs in a black window at 300 and 250 MB).
INSTANTIATE_TEST_SUITE_P(
    Launches, WaylandWithoutOpenGL,
    ::testing::Values(NoOpenGLCase{"ErrorBoxWithin300MB", 300'000, false},
                      NoOpenGLCase{"ErrorBoxWithin250MB", 250'000, false},
                      NoOpenGLCase{"InvalidBitmapWithin250MB", 250'000, true}),
    [](const ::testing::TestParamInfo<NoOpenGLCase>& info) { return std::string(info.param.name); });

// The rows that a box's text above its button inks, in the picture's pixels.
int textHeightOf(const wtest::Image& image) {
    int buttonTop = -1;
    for (int y = 0; y < image.height && buttonTop < 0; ++y)
        if (image.at(image.width / 2, y) == 0x0078D7) buttonTop = y;
    int first = -1, last = -1;
    for (int y = 0; y < buttonTop; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.at(x, y);
            if ((p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

// Whether the protocol log has a shared-memory buffer of that size made, "create_buffer(new id
// wl_buffer@N, 0, width, height, ...".
bool madeBufferOf(const std::string& log, int width, int height) {
    const std::string size = ", 0, " + std::to_string(width) + ", " + std::to_string(height) + ", ";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("wl_shm_pool@") != std::string::npos && line.find(".create_buffer(") != std::string::npos &&
            line.find(size) != std::string::npos)
            return true;
    return false;
}

// On an output of scale 2 the compositor shows a window's every unit as two pixels: a box keeps its
// size in units and is drawn at twice the pixels, its text twice as tall, not enlarged by the
// compositor from a picture of 96 dpi.
TEST_F(WaylandGame, ABoxIsDrawnAtTheOutputsScale) {
    struct Look {
        wtest::Window box;
        wtest::Image image;
        std::string log;
    };
    auto look = [&]() -> std::optional<Look> {
        xtest::TempDir folder;  // no textures: the error box
        launch({{"WAYLAND_DEBUG", "1"}}, folder.path());
        Look l;
        auto box = desktop_.waitForWindow(game_->pid(), applicationTitle());
        if (!box) return std::nullopt;
        l.box = *box;
        waitUntil([&] {
            l.image = desktop_.capture(l.box.client);
            return l.image.width > 0 && textHeightOf(l.image) > 0;
        });
        waitUntil([&] { return !boxes().empty() && boxes().front().focused; });
        desktop_.type("-k Return");
        if (!waitUntil([&] { return boxes().empty(); })) return std::nullopt;
        desktop_.type("-k Escape");
        if (game_->waitForExit(10s) != 0) return std::nullopt;
        l.log = xtest::readAll(logs_.path() + "/stderr");
        return l;
    };
    std::optional<Look> plain = look();
    ASSERT_TRUE(plain) << "the box at scale 1";
    ASSERT_TRUE(desktop_.command("output HEADLESS-1 scale 2"));
    std::optional<Look> scaled = look();
    ASSERT_TRUE(scaled) << "the box at scale 2";

    const wtest::Rect units = plain->box.client;
    EXPECT_EQ(scaled->box.client.width, units.width) << "the same size in units";
    EXPECT_EQ(scaled->box.client.height, units.height);
    EXPECT_EQ(scaled->image.width, 2 * units.width) << "on the screen, twice the pixels";
    EXPECT_TRUE(madeBufferOf(plain->log, units.width, units.height));
    EXPECT_TRUE(madeBufferOf(scaled->log, 2 * units.width, 2 * units.height)) << "drawn at the screen's pixels";
    EXPECT_FALSE(madeBufferOf(scaled->log, units.width, units.height)) << "never at 96 dpi";
    const int text = textHeightOf(plain->image);
    ASSERT_GT(text, 5);
    EXPECT_NEAR(textHeightOf(scaled->image), 2 * text, 2 * text * 0.2);
}

// An X server's socket that nobody serves but the test: it counts who connects.
class ListeningXSocket {
public:
    ListeningXSocket() {
        display_ = xtest::unservedDisplay();
        const std::string path = "/tmp/.X11-unix/X" + display_.substr(1);
        // Xlib tries the abstract name first, then the file.
        for (bool abstract : {true, false}) {
            int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path + (abstract ? 1 : 0), sizeof address.sun_path - 1, "%s", path.c_str());
            socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0)
                sockets_.push_back(fd);
            else
                close(fd);
        }
        path_ = path;
    }
    ~ListeningXSocket() {
        for (int fd : sockets_) close(fd);
        unlink(path_.c_str());
    }
    bool ok() const { return sockets_.size() == 2; }
    const std::string& display() const { return display_; }
    // How many connections have come in so far.
    int connections() {
        for (int fd : sockets_)
            for (int client; (client = accept(fd, nullptr, nullptr)) >= 0;) {
                close(client);
                ++accepted_;
            }
        return accepted_;
    }

private:
    std::string display_, path_;
    std::vector<int> sockets_;
    int accepted_ = 0;
};

// With DISPLAY set too, SDL_VIDEODRIVER=wayland picks Wayland, and nothing of the game opens an X
// connection: not its keyboard reading, the X error handling, the window checks, nor a box (the
// "Invalid Bitmap" box of a floor texture that is no bitmap, closed with Enter).
TEST_F(WaylandGame, WaylandChosenWithDisplaySetMakesNoXConnection) {
    ListeningXSocket x;
    ASSERT_TRUE(x.ok());
    xtest::TempDir folder;
    std::filesystem::create_directories(folder.path() + "/textures");
    std::filesystem::copy_file(std::string(QUORRIN_GAME_DIR) + "/textures/tea.bmp", folder.path() + "/textures/tea.bmp");
    std::ofstream(folder.path() + "/textures/wall.bmp") << std::string(4096, 'x');  // no bitmap
    launch({{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "wayland"}}, folder.path());
    ASSERT_TRUE(desktop_.waitForWindow(game_->pid(), "Error"))
        << "the Invalid Bitmap box (X connections: " << x.connections() << ")";
    ASSERT_TRUE(waitUntil([&] {
        auto windows = desktop_.windowsOf(game_->pid());
        return !windows.empty() && windows.back().title == "Error" && windows.back().focused;
    })) << "the box has the keyboard";
    desktop_.type("-k Return");
    ASSERT_TRUE(desktop_.waitForWindow(game_->pid(), kCaption)) << "the main window";
    ASSERT_TRUE(waitUntil([&] { return mainWindow().focused; }));
    // The players' keys are read, from SDL's keyboard state.
    ASSERT_TRUE(waitUntil([&] { wtest::Image i = shot(); return i.width > 0 && count(i, viewOf(i, true), isTeapotSkin) > 100; }));
    const wtest::Image before = shot();
    bool moved = false;
    {
        wtest::WaylandDesktop::Typing held(desktop_, holding({"Left"}, 2000ms));
        moved = waitUntil([&] { return differing(before, shot(), viewOf(before, true)) > 0; });
    }
    EXPECT_TRUE(moved);
    desktop_.type("-k Escape");
    EXPECT_EQ(game_->waitForExit(10s), 0);
    EXPECT_EQ(x.connections(), 0);
}

}  // namespace
