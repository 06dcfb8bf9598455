// The game as its package installs it, started through the launcher on the PATH from a folder
// that has nothing to do with the game, as a desktop's menu or a terminal would start it.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/x11_client.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "Quorrin V0.2b";

// The installed launcher, <prefix>/<gamesdir>/quorrin, named by the test's environment.
fs::path launcher() {
    const char* path = std::getenv("QUORRIN_LAUNCHER");
    return path ? fs::path(path) : fs::path();
}

// The installation prefix: the launcher's folder less the gamesdir ("games" gives "..").
fs::path prefixOf(const fs::path& launcherPath) {
    return (launcherPath.parent_path() / fs::path(".").lexically_relative(QUORRIN_INSTALL_GAMESDIR)).lexically_normal();
}

fs::path procLink(pid_t pid, const char* name) { return fs::read_symlink("/proc/" + std::to_string(pid) + "/" + name); }

// The processes that `pid` started and that still run, from /proc.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::string id = std::to_string(pid);
    std::ifstream list("/proc/" + id + "/task/" + id + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

// A launcher that runs the program as its child instead of exec'ing it would leave the game
// running after the launcher's process is killed: this ends such children when the test ends,
// while the launcher's process (and so its process id) still exists.
struct ChildReaper {
    xtest::GameProcess& launched;
    ~ChildReaper() {
        if (!launched.running()) return;
        for (pid_t child : childrenOf(launched.pid())) kill(child, SIGKILL);
    }
};

struct LaunchCase {
    const char* name;
    // Returns the path to start in `elsewhere`: the launcher itself, or a link to it.
    fs::path (*prepare)(const fs::path& launcherPath, const fs::path& elsewhere);
};

// Test names show the case by its name.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class InstalledGame : public ::testing::TestWithParam<LaunchCase> {};

// The launcher execs the program (so the window belongs to the process that was started), from the
// data folder (so the textures are found and no error box opens), under its own file name (so its
// application title stays "quorrin"); Escape ends it with 0.
TEST_P(InstalledGame, LauncherRunsTheProgramFromItsDataFolder) {
    const fs::path installed = launcher();
    ASSERT_FALSE(installed.empty()) << "QUORRIN_LAUNCHER names the installed launcher";
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    const fs::path prefix = prefixOf(installed);

    xtest::TempDir elsewhere;
    fs::path start = GetParam().prepare(installed, elsewhere.path());
    xtest::Client x;
    xtest::GameProcess game(start.string(), elsewhere.path());
    ChildReaper reaper{game};
    auto errorBoxOpen = [&] {
        return !x.windowsOf(game.pid(), "quorrin").empty() || !x.windowsOf(game.pid(), "Error").empty();
    };

    // The main window of the started process itself, unless that process ends first.
    std::optional<Window> main;
    xtest::waitUntil(
        [&] {
            auto windows = x.windowsOf(game.pid(), kCaption);
            if (!windows.empty() && x.isMapped(windows[0])) main = windows[0];
            return main || !game.running();
        },
        20s);
    if (!main) {
        if (!game.running()) FAIL() << "the launcher ended with code " << game.waitForExit(0ms).value_or(-1);
        bool child = !childrenOf(game.pid()).empty();
        FAIL() << "no main window of the started process" << (errorBoxOpen() ? "; an error box is open" : "")
               << (child ? "; the launcher runs the program as a child instead of exec'ing it" : "");
    }
    EXPECT_EQ(procLink(game.pid(), "exe"), fs::canonical(prefix / QUORRIN_INSTALL_PROGRAM))
        << "the started process became the installed program";
    EXPECT_EQ(procLink(game.pid(), "exe").filename(), "quorrin") << "the application title comes from this name";
    EXPECT_EQ(procLink(game.pid(), "cwd"), fs::canonical(prefix / QUORRIN_INSTALL_DATA))
        << "the program runs in its data folder";

    EXPECT_FALSE(xtest::waitUntil(errorBoxOpen, 2s)) << "an error box: the textures were not found";

    x.activate(*main);
    ASSERT_TRUE(xtest::xdotool("key Escape"));
    EXPECT_EQ(game.waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, InstalledGame,
    ::testing::Values(
        LaunchCase{"Directly", [](const fs::path& launcherPath, const fs::path&) { return launcherPath; }},
        // A relative symbolic link, as one might put into ~/bin by hand: the launcher follows it home.
        LaunchCase{"ThroughARelativeLink",
                   [](const fs::path& launcherPath, const fs::path& elsewhere) {
                       fs::create_directories(elsewhere / "bin");
                       fs::path link = elsewhere / "bin" / "quorrin";
                       fs::create_symlink(fs::relative(launcherPath, elsewhere / "bin"), link);
                       return link;
                   }}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
