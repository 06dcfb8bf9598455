// The game under twm, a window manager that frames windows but announces none of the extended
// window-manager hints (no check window, no maximising, no frame extents): the window, which then
// takes the screen itself, fits the screen with its frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/game_process.h"
#include "support/window_managers.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

// Centred to the pixel: the same space (within the one pixel an odd difference leaves) on either side.
::testing::AssertionResult centredOn(const xtest::Rect& box, const xtest::Rect& screen) {
    int left = box.x - screen.x, right = screen.x + screen.width - (box.x + box.width);
    int top = box.y - screen.y, bottom = screen.y + screen.height - (box.y + box.height);
    if (std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "space left " << left << ", right " << right << ", top " << top
                                         << ", bottom " << bottom;
}

// The error box of a launch without textures is centred on the screen by the frame twm gave it,
// as on window managers that announce their frames.
TEST(UnannouncedWindowManager, ABoxIsCentredByItsFrame) {
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::WindowManager twm(xtest::WindowManagerKind::kTwm, server.display());
    ASSERT_TRUE(twm.ok()) << "twm runs";
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt}};
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    std::optional<Window> box = x.waitForWindow(game.pid(), "quorrin");
    ASSERT_TRUE(box);
    const xtest::Rect screen = x.screen();
    EXPECT_TRUE(xtest::waitUntil([&] { return bool(centredOn(x.framedRect(*box), screen)); }, 5s))
        << centredOn(x.framedRect(*box), screen).message();
    xtest::Rect framed = x.framedRect(*box), client = x.clientRect(*box);
    EXPECT_GT(framed.height, client.height) << "framed by twm";
    EXPECT_TRUE(game.running());
}

TEST(UnannouncedWindowManager, TheMaximisedWindowFitsTheScreenWithItsFrame) {
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::WindowManager twm(xtest::WindowManagerKind::kTwm, server.display());
    ASSERT_TRUE(twm.ok()) << "twm runs";
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    std::optional<Window> main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    const xtest::Rect screen = x.screen();
    EXPECT_TRUE(xtest::waitUntil([&] { return x.framedRect(*main) == screen; }, 5s))
        << "framed " << x.framedRect(*main).x << ", " << x.framedRect(*main).y << ", "
        << x.framedRect(*main).width << " x " << x.framedRect(*main).height << " on " << screen.width << " x "
        << screen.height;
    xtest::Rect client = x.clientRect(*main);
    EXPECT_GT(client.height, screen.height - 60) << "the frame's title bar alone is taken off";
    EXPECT_TRUE(game.running());
}

}  // namespace
