// Mesa's own lines on standard error when its driver cannot be loaded: the game leaves them to
// Mesa, so that a player sees which driver it looked for and where.
#include <gtest/gtest.h>

#include <string>

#include "support/game_output.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

using xtest::readAll;

TEST(MesaLines, NameTheDriverFolderSearchedWhenNoDriverIsFound) {
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;
    const std::string drivers = folder.path() + "/no-drivers-here";
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt}, {"LIBGL_DEBUG", std::nullopt},
                          {"LIBGL_DRIVERS_PATH", drivers}};
    launch.stderrPath = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    auto main = x.waitForWindow(game.pid(), "Quorrin V0.2b");
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] {
        return readAll(launch.stderrPath).find("quorrin: OpenGL is not available: ") != std::string::npos;
    })) << readAll(launch.stderrPath);
    EXPECT_NE(readAll(launch.stderrPath).find(drivers), std::string::npos) << readAll(launch.stderrPath);
    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

}  // namespace
