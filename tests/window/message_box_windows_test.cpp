// The message boxes' windows as the window manager sees them: dialogs of the main window with a
// fixed size, each one centred on the screen, a second one stacked on the first too; and the keys
// that close them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "duelists.h"
#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";

// The window with its frame, in root coordinates.
xtest::Rect outerRect(const xtest::Client& x, Window w) {
    xtest::Rect client = x.clientRect(w);
    xtest::Extents frame = x.frameExtents(w);
    return {client.x - static_cast<int>(frame.left), client.y - static_cast<int>(frame.top),
            client.width + static_cast<int>(frame.left + frame.right),
            client.height + static_cast<int>(frame.top + frame.bottom)};
}

// Centred to the pixel: the same space (within the one pixel an odd difference leaves) on either side.
::testing::AssertionResult centredOn(const xtest::Rect& box, const xtest::Rect& screen) {
    int left = box.x - screen.x, right = screen.x + screen.width - (box.x + box.width);
    int top = box.y - screen.y, bottom = screen.y + screen.height - (box.y + box.height);
    if (std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "space left " << left << ", right " << right << ", top " << top
                                         << ", bottom " << bottom;
}

// The error box of a launch without textures, opened before the main window is shown, is centred.
TEST(ErrorBoxWindow, IsCentredOnTheScreen) {
    xtest::XServerOptions options;
    options.screen = "1024x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.frameExtents(*box).top > 0; }, 5s)) << "framed";
    EXPECT_TRUE(centredOn(outerRect(x, *box), x.screen()));
}

TEST(WinMessageWindows, AreFixedSizeDialogsOfTheMainWindowAllCentredWhenStacked) {
    xtest::XServerOptions options;
    options.screen = "1024x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    x.activate(*main);

    // Both hit at once from the same spot: the second message opens while the first is open.
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    ASSERT_TRUE(duel.fire("space shift", 2)) << "two messages stacked";
    std::vector<Window> boxes = x.windowsOf(game.pid(), kTitle);  // in the order they were shown
    ASSERT_EQ(boxes.size(), 2u);

    EXPECT_TRUE(centredOn(outerRect(x, boxes[0]), x.screen())) << "the first";
    EXPECT_TRUE(centredOn(outerRect(x, boxes[1]), x.screen())) << "the one stacked on it";

    for (Window box : boxes) {
        EXPECT_EQ(x.transientFor(box), *main);
        EXPECT_TRUE(x.fixedSize(box)) << "not resizable";
        std::vector<std::string> types = x.atomNames(box, "_NET_WM_WINDOW_TYPE");
        EXPECT_EQ(types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
        // The frame's buttons, in the Motif hints window managers read: decorations are given, and
        // neither all of them nor the minimise, maximise or resize-border ones.
        std::vector<unsigned long> motif = x.cardinals(box, "_MOTIF_WM_HINTS");
        ASSERT_GE(motif.size(), 3u);
        EXPECT_TRUE(motif[0] & 2) << "decorations given";
        EXPECT_EQ(motif[2] & (1 | 4 | 32 | 64), 0u) << "decorations " << motif[2];
        // What the window manager offers: no maximising or resizing.
        std::vector<std::string> actions = x.atomNames(box, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_FALSE(actions.empty()) << "the window manager's list of what it offers";
        for (const char* offered :
             {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_EQ(std::count(actions.begin(), actions.end(), offered), 0) << offered;
    }

    // The newest box has the keyboard; Enter closes both in turn, and Escape ends the game.
    for (std::size_t open = 2; open > 0; --open) {
        ASSERT_TRUE(xtest::waitUntil([&] {
            auto a = x.cardinals(x.root(), "_NET_ACTIVE_WINDOW");
            return !a.empty() && a[0] == boxes[open - 1];
        }, 5s));
        x.xdotool("key Return");
        ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == open - 1; }, 5s));
    }
    ASSERT_TRUE(xtest::waitUntil([&] {
        auto a = x.cardinals(x.root(), "_NET_ACTIVE_WINDOW");
        return !a.empty() && a[0] == *main;
    }, 5s));
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

// Whether the box is still open after `time`, for the key test below.
bool staysOpen(const xtest::Client& x, xtest::GameProcess& game, std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    return x.windowsOf(game.pid(), kTitle).size() == 1 && game.running();
}

class KeyHeldAsABoxOpens : public ::testing::TestWithParam<const char*> {};

// A key that closes a box but was already down when the box opened (here held from before the
// launch, the error box of a missing texture) neither closes it by the repeats that the X server
// sends once the box has the keyboard (auto-repeat is on, as by default) nor when it is let go; a
// press made while the box is open closes it.
TEST_P(KeyHeldAsABoxOpens, DoesNotCloseIt) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    ASSERT_TRUE(x.xdotool("keydown " + std::string(GetParam())));
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *box; }, 5s)) << "the box has the keys";
    bool openWhileHeld = staysOpen(x, game, 1500ms);  // past the repeat delay
    x.xdotool("keyup " + std::string(GetParam()));
    EXPECT_TRUE(openWhileHeld) << "closed by the held key's repeats";
    EXPECT_TRUE(staysOpen(x, game, 500ms)) << "closed when the held key was let go";
    x.xdotool("key " + std::string(GetParam()));
    EXPECT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s))
        << "a fresh press closes it";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHeldAsABoxOpens, ::testing::Values("Return", "KP_Enter", "Escape", "space"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The right player holds Space, the fire key, as the win message opens over the game: neither its
// repeats nor letting it go close the message; a fresh Space does.
TEST(WinMessage, StaysOpenWhileTheFireKeyIsHeldAndWhenItIsLetGo) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    x.activate(*main);
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    game.suspend();
    x.xdotool("keydown space");
    game.resume();
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == 1; }, 60s));
    Window box = x.windowsOf(game.pid(), kTitle).at(0);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == box; }, 5s)) << "the box has the keys";
    bool openWhileHeld = staysOpen(x, game, 1500ms);
    x.xdotool("keyup space");
    EXPECT_TRUE(openWhileHeld) << "closed by Space's repeats";
    EXPECT_TRUE(staysOpen(x, game, 500ms)) << "closed when Space was let go";
    x.xdotool("key space");
    EXPECT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s));
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

}  // namespace
