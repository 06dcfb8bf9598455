// The game's windows on screens of several monitors and on the second screen of a server: each box
// opens centred on the monitor that shows the game (most of it, when the game straddles two),
// stays on the screen when the screen changes, and the game opens on the screen that DISPLAY
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>
#include <thread>

#include "duelists.h"
#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"
#include "support/xorg_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

xtest::LaunchOptions launchOn(const std::string& display) {
    xtest::LaunchOptions options;
    options.environment = {{"DISPLAY", display}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    return options;
}

// The game's windows other than its main window: its boxes, whatever their caption.
std::vector<Window> boxesOf(const xtest::Client& x, pid_t pid) {
    std::vector<Window> boxes = x.windowsOf(pid);
    std::vector<Window> mains = x.windowsOf(pid, kCaption);
    std::erase_if(boxes, [&](Window w) { return std::find(mains.begin(), mains.end(), w) != mains.end(); });
    return boxes;
}

// The screen's size as the server has it now (Xlib's own figure is the one from the connection's
// start).
xtest::Rect screenNow(const xtest::Client& x) {
    Window root;
    int px, py;
    unsigned width = 0, height = 0, border, depth;
    XGetGeometry(x.display(), x.root(), &root, &px, &py, &width, &height, &border, &depth);
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

// The window with its frame, in root coordinates.
xtest::Rect outerRect(const xtest::Client& x, Window w) {
    xtest::Rect client = x.clientRect(w);
    xtest::Extents frame = x.frameExtents(w);
    return {client.x - static_cast<int>(frame.left), client.y - static_cast<int>(frame.top),
            client.width + static_cast<int>(frame.left + frame.right),
            client.height + static_cast<int>(frame.top + frame.bottom)};
}

// Centred to the pixel: the same space (within the one pixel an odd difference leaves) on either side.
::testing::AssertionResult centredOn(const xtest::Rect& box, const xtest::Rect& monitor) {
    int left = box.x - monitor.x, right = monitor.x + monitor.width - (box.x + box.width);
    int top = box.y - monitor.y, bottom = monitor.y + monitor.height - (box.y + box.height);
    if (std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "space left " << left << ", right " << right << ", top " << top
                                         << ", bottom " << bottom;
}

// The right teapot fires at the left one, which stands on the same spot: its win message opens,
// framed and centred on `monitor` (`where` says which, for the failure's message); Return closes it,
// and Escape then ends the game with status 0.
void expectTheWinMessageCentredOn(const xtest::Client& x, const Duelists& duel, xtest::GameProcess& game,
                                  Window main, const xtest::Rect& monitor, const char* where) {
    ASSERT_TRUE(duel.fire("space", 1)) << "the right teapot's win message";
    std::vector<Window> boxes = boxesOf(x, game.pid());
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.frameExtents(boxes[0]).top > 0; }, 5s)) << "framed";
    EXPECT_TRUE(centredOn(outerRect(x, boxes[0]), monitor)) << where;

    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return boxesOf(x, game.pid()).empty(); }, 5s));
    x.activate(main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

struct MonitorsCase {
    const char* name;
    std::vector<std::string> xrandr;  // what makes the monitors
    xtest::Rect right;                // the right-hand monitor
};
void PrintTo(const MonitorsCase& c, std::ostream* out) { *out << c.name; }

class TwoMonitors : public ::testing::TestWithParam<MonitorsCase> {};

// Two monitors side by side, the game maximised on the right one: the win message opens centred on
// the right one, where the player looks, not on the left one nor across the seam.
TEST_P(TwoMonitors, TheWinMessageOpensOnTheMonitorOfTheMaximisedGame) {
    xtest::DummyXorg server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    for (const std::string& arguments : GetParam().xrandr) ASSERT_TRUE(server.xrandr(arguments)) << arguments;
    const xtest::Rect right = GetParam().right;
    xtest::Client x(server.display());
    ASSERT_TRUE(xtest::waitUntil([&] { return screenNow(x).width == right.x + right.width; }));
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server.display()));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    // Moved onto the right monitor, the window manager maximises it there.
    x.xdotool("windowmove " + std::to_string(*main) + " " + std::to_string(right.x + 200) + " 100");
    ASSERT_TRUE(xtest::waitUntil([&] {
        xtest::Rect r = x.clientRect(*main);
        return r.x >= right.x && r.width == right.width && x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ");
    })) << "maximised on the right monitor";
    x.activate(*main);

    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    expectTheWinMessageCentredOn(x, duel, game, *main, right, "on the right");
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, TwoMonitors,
    ::testing::Values(
        MonitorsCase{"TwoOutputs",
                     {"--addmode DUMMY1 1024x768",
                      "--output DUMMY0 --mode 1024x768 --output DUMMY1 --mode 1024x768 --right-of DUMMY0"},
                     {1024, 0, 1024, 768}},
        // One output that the user has split into two monitors.
        MonitorsCase{"OneOutputSplit",
                     {"--addmode DUMMY0 1920x1080", "--output DUMMY0 --mode 1920x1080",
                      "--setmonitor left 960/254x1080/286+0+0 DUMMY0", "--setmonitor right 960/254x1080/286+960+0 none"},
                     {960, 0, 960, 1080}}),
    [](const ::testing::TestParamInfo<MonitorsCase>& info) { return std::string(info.param.name); });

// The part of `a` that `b` covers, in pixels.
long shownOn(const xtest::Rect& a, const xtest::Rect& b) {
    const long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool contains(const xtest::Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

struct StraddleCase {
    const char* name;
    std::vector<std::string> xrandr;  // what makes the monitors
    xtest::Rect left, right;          // the two monitors
    int onTheLeft;                    // how much of the window's width the left monitor shows
    int top;                          // where the window's client area begins
    bool rightShowsMost;
};
void PrintTo(const StraddleCase& c, std::ostream* out) { *out << c.name; }

class StraddlingTwoMonitors : public ::testing::TestWithParam<StraddleCase> {};

// The restored main window straddles the seam of two monitors when the win message opens: the
// message opens centred on the monitor that shows most of the window. That is not always the one
// of the window's top-left corner, nor the one of its centre.
TEST_P(StraddlingTwoMonitors, TheWinMessageOpensOnTheMonitorThatShowsMostOfTheWindow) {
    const StraddleCase& c = GetParam();
    xtest::DummyXorg server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    for (const std::string& arguments : c.xrandr) ASSERT_TRUE(server.xrandr(arguments)) << arguments;
    xtest::Client x(server.display());
    ASSERT_TRUE(xtest::waitUntil([&] { return screenNow(x).width == c.right.x + c.right.width; }));
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server.display()));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    x.activate(*main);
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";

    // Restored, and moved until its client area begins `onTheLeft` pixels left of the seam.
    x.setMaximized(*main, false);
    ASSERT_TRUE(xtest::waitUntil([&] { return !x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    const int seam = c.right.x;
    auto placed = [&] {
        const xtest::Rect r = x.clientRect(*main);
        return r.x == seam - c.onTheLeft && r.y == c.top;
    };
    ASSERT_TRUE(xtest::waitUntil([&] {
        if (placed()) return true;
        // Where a move asked for puts the client area depends on the frame: the next move makes up
        // the difference.
        const xtest::Rect r = x.clientRect(*main);
        const xtest::Rect outer = outerRect(x, *main);
        x.xdotool("windowmove " + std::to_string(*main) + " " + std::to_string(outer.x + seam - c.onTheLeft - r.x) +
                  " " + std::to_string(outer.y + c.top - r.y));
        return xtest::waitUntil(placed, 1s);
    }, 20s)) << "the window straddles the seam";
    const xtest::Rect window = x.clientRect(*main);
    const long onLeft = shownOn(window, c.left), onRight = shownOn(window, c.right);
    ASSERT_GT(onLeft, 0);
    ASSERT_GT(onRight, 0);
    ASSERT_EQ(onRight > onLeft, c.rightShowsMost) << onLeft << " pixels on the left, " << onRight << " on the right";
    ASSERT_TRUE(contains(c.left, window.x, window.y)) << "the top-left corner on the left monitor";
    ASSERT_TRUE(contains(c.right, window.x + window.width / 2, window.y + window.height / 2))
        << "the centre on the right monitor";
    x.activate(*main);

    expectTheWinMessageCentredOn(x, duel, game, *main, c.rightShowsMost ? c.right : c.left,
                                 c.rightShowsMost ? "on the right" : "on the left");
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, StraddlingTwoMonitors,
    ::testing::Values(
        // Side by side, of one height: most of the window on the right one, its top-left corner on
        // the left one.
        StraddleCase{"MostOnTheRight",
                     {"--addmode DUMMY1 1024x768",
                      "--output DUMMY0 --mode 1024x768 --output DUMMY1 --mode 1024x768 --right-of DUMMY0"},
                     {0, 0, 1024, 768},
                     {1024, 0, 1024, 768},
                     100,
                     200,
                     true},
        // One output split into a tall monitor and a short one beside it: the window's centre lies
        // on the short one, but the tall one shows more of it.
        StraddleCase{"MostOnTheLeftCentreOnTheRight",
                     {"--addmode DUMMY0 1920x1080", "--output DUMMY0 --mode 1920x1080",
                      "--setmonitor left 960/254x1080/286+0+0 DUMMY0", "--setmonitor right 960/254x400/106+960+0 none"},
                     {0, 0, 960, 1080},
                     {960, 0, 960, 400},
                     200,
                     200,
                     false}),
    [](const ::testing::TestParamInfo<StraddleCase>& info) { return std::string(info.param.name); });

// The screen shrinks under an open box (the error box of a launch without textures, centred on the
// large screen, lies beyond the small one's edge): the box comes back onto the screen, centred, and
// still answers keys.
TEST(ScreenShrinks, WhileABoxIsOpenTheBoxComesBackOntoTheScreen) {
    xtest::DummyXorg server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    ASSERT_TRUE(server.xrandr("--addmode DUMMY0 1920x1080"));
    ASSERT_TRUE(server.xrandr("--output DUMMY0 --mode 1920x1080"));
    xtest::Client x(server.display());
    ASSERT_TRUE(xtest::waitUntil([&] { return screenNow(x).width == 1920; }));
    xtest::TempDir folder;  // no textures
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launchOn(server.display()));
    ASSERT_TRUE(xtest::waitUntil([&] { return boxesOf(x, game.pid()).size() == 1; }));
    Window box = boxesOf(x, game.pid())[0];
    ASSERT_TRUE(xtest::waitUntil([&] { return x.frameExtents(box).top > 0; }, 5s)) << "framed";
    ASSERT_TRUE(xtest::waitUntil([&] { return centredOn(outerRect(x, box), screenNow(x)); }, 5s));

    ASSERT_TRUE(server.xrandr("--output DUMMY0 --mode 1024x768 --fb 1024x768"));
    const xtest::Rect small{0, 0, 1024, 768};
    ASSERT_TRUE(xtest::waitUntil([&] { return screenNow(x) == small; })) << "the screen shrank";
    EXPECT_TRUE(xtest::waitUntil([&] { return centredOn(outerRect(x, box), small); }, 5s))
        << "centred on the small screen: " << centredOn(outerRect(x, box), small).message();

    x.activate(box);
    x.xdotool("key Return");
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return boxesOf(x, game.pid()).empty(); }, 5s));
    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

// DISPLAY=:N.1 on a server of two screens: the game opens on the second, maximised to its size.
TEST(SecondScreen, TheGameOpensOnTheScreenThatDisplayNames) {
    xtest::XServerOptions options;
    options.screen = "1280x720x24";
    options.secondScreen = "800x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    const std::string second = server.display() + ".1";
    xtest::Client x(second);
    ASSERT_EQ(x.screen(), (xtest::Rect{0, 0, 800, 600}));
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(second));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main) << "the main window on the second screen";
    EXPECT_TRUE(xtest::waitUntil([&] {
        xtest::Rect r = x.clientRect(*main);
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= 800 && r.y + r.height <= 600 && r.width > 700;
    })) << "the window fills the second screen";
    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

}  // namespace
