// The X server refuses one of the game's windows (a preloaded shim asks for it with a width of 0,
// standing for a server out of memory): the game ends with status 1 and one line that names the
// refused request and the error, instead of running on without a window or crashing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "support/game_process.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct RefusedWindowCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    int window;  // which of the game's windows the server refuses, in the order they are made
};
void PrintTo(const RefusedWindowCase& c, std::ostream* out) { *out << c.name; }

class RefusedWindow : public ::testing::TestWithParam<RefusedWindowCase> {};

TEST_P(RefusedWindow, EndsTheGameWithStatusOneAndOneLineNamingTheRequest) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::TempDir folder;
    GetParam().prepare(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"LD_PRELOAD", QUORRIN_REFUSED_WINDOW_SHIM},
                          {"QUORRIN_REFUSED_WINDOW", std::to_string(GetParam().window)},
                          // The sanitizer's run time must come first among the libraries; the
                          // shim, preloaded, comes before it.
                          {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}};
    launch.stderrPath = errors;
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    EXPECT_EQ(game.waitForExit(30s), 1) << (game.running() ? "still running" : "ended by a signal");
    std::vector<std::string> lines = linesOf(errors);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("quorrin: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("X_CreateWindow"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("BadValue"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedWindow,
    ::testing::Values(RefusedWindowCase{"TheMainWindow", [](const std::string& f) { xtest::copyGameTextures(f); }, 1},
                      // The floor file is no bitmap: its "Invalid Bitmap" box opens over the main window.
                      RefusedWindowCase{"AnInvalidBitmapBox",
                                        [](const std::string& f) {
                                            xtest::copyGameTextures(f);
                                            std::ofstream(f + "/textures/wall.bmp", std::ios::binary)
                                                << std::string(200, 'x');
                                        },
                                        2}),
    [](const ::testing::TestParamInfo<RefusedWindowCase>& info) { return std::string(info.param.name); });

}  // namespace
