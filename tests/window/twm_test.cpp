// The game under twm, a window manager that frames windows but announces none of the extended
// window-manager hints (no check window, no maximising, no frame extents): the window, which then
// takes the screen itself, fits the screen with its frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/game_process.h"
#include "support/window_managers.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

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
