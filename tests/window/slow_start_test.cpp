// A launch that is slow to show its window says why in one line on stderr; the time a box open at
// launch waits for the player does not count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "game_folder.h"
#include "support/game_output.h"
#include "support/game_process.h"
#include "support/game_window.h"
#include "support/x11_client.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using xtest::kCaption;
constexpr const char* kSlowLine = "quorrin: slow start: the window took ";

using xtest::readAll;

struct Launch {
    xtest::Client x;
    xtest::TempDir folder;
    std::string errors = folder.path() + "/stderr.txt";
    std::optional<xtest::GameProcess> game;

    Launch() { xtest::copyGameTextures(folder.path()); }
    void start() {
        xtest::LaunchOptions options;
        options.stderrPath = errors;
        game.emplace(QUORRIN_GAME, folder.path(), options);
    }
    // The main window, once it is mapped.
    std::optional<Window> shown() {
        std::optional<Window> main;
        xtest::waitUntil(
            [&] {
                auto windows = x.windowsOf(game->pid(), kCaption);
                if (!windows.empty() && x.isMapped(windows[0])) main = windows[0];
                return main.has_value();
            },
            20s);
        return main;
    }
    void quit(Window main) {
        x.activate(main);
        xtest::xdotool("key Escape");
        EXPECT_EQ(game->waitForExit(10s), 0);
    }
};

// A machine too busy to run the game for a second and a half, made by stopping the process as it
// starts: the window comes late, and the line says by how much and where the time went.
TEST(SlowStart, IsExplainedInOneLineOnStderr) {
    Launch launch;
    launch.start();
    launch.game->suspend();
    std::this_thread::sleep_for(1500ms);
    launch.game->resume();
    auto main = launch.shown();
    ASSERT_TRUE(main) << "the window comes up";
    EXPECT_TRUE(xtest::waitUntil([&] { return readAll(launch.errors).find(kSlowLine) != std::string::npos; }, 5s))
        << "stderr: " << readAll(launch.errors);
    std::string errors = readAll(launch.errors);
    std::size_t at = errors.find(kSlowLine);
    if (at != std::string::npos) {
        std::string line = errors.substr(at, errors.find('\n', at) - at);
        EXPECT_NE(line.find(" s to open, "), std::string::npos) << line;
        EXPECT_NE(line.find(" s of it "), std::string::npos) << "names the step that took longest: " << line;
    }
    launch.quit(*main);
}

// An error box at launch (a missing skin) left open for a second and a half: that time is the
// player's, not the launch's. A quick launch says nothing of it; a busy machine may make even the
// rest slow, and then the line counts only the rest: less than the whole time from the start to
// the window, less the time the box stood open.
TEST(SlowStart, LeavesOutTheTimeABoxWaitsForThePlayer) {
    Launch launch;
    fs::remove(launch.folder.path() + "/textures/tea.bmp");
    const auto started = std::chrono::steady_clock::now();
    launch.start();
    auto box = launch.x.waitForWindow(launch.game->pid(), "quorrin", 10s);
    ASSERT_TRUE(box) << "the error box";
    const auto boxShown = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1500ms);
    launch.x.activate(*box);
    const auto boxOpenAtLeast = std::chrono::steady_clock::now() - boxShown;
    xtest::xdotool("key Return");
    auto main = launch.shown();
    ASSERT_TRUE(main) << "the window comes up";
    const auto whole = std::chrono::steady_clock::now() - started;
    // The line, when it comes, is written as the window shows, before the first tick draws on it.
    ASSERT_TRUE(xtest::waitForWholeFrame(launch.x, *main));
    std::string errors = readAll(launch.errors);
    EXPECT_NE(errors.find("quorrin: textures/tea.bmp: File not found"), std::string::npos) << errors;
    const std::size_t at = errors.find(kSlowLine);
    if (at != std::string::npos) {
        const double said = std::stod(errors.substr(at + std::string(kSlowLine).size()));
        const double most = std::chrono::duration<double>(whole - boxOpenAtLeast).count();
        EXPECT_LE(said, most + 0.05) << "the launch without the box took at most " << most << " s: " << errors;
    }
    launch.quit(*main);
}

}  // namespace
