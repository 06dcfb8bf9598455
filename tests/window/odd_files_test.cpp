// Launches with odd texture files: something that is not a plain file, a huge file whose header
// asks for a small image, and the line on stderr that names a file the game cannot use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "Quorrin V0.2b";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started in a folder of its own, its standard error kept in a file beside it.
struct Launch {
    xtest::Client x;
    xtest::TempDir folder;
    std::string errors = folder.path() + "/stderr.txt";
    std::optional<xtest::GameProcess> game;

    std::string textures() const { return folder.path() + "/textures"; }
    void start() {
        xtest::LaunchOptions options;
        options.stderrPath = errors;
        game.emplace(QUORRIN_GAME, folder.path(), options);
    }
    std::optional<Window> box(const std::string& title) { return x.waitForWindow(game->pid(), title, 10s); }
    Window mainWindow() { return x.waitForWindow(game->pid(), kCaption, 10s).value_or(0); }
    bool stderrHasLine(const std::string& line) {
        return xtest::waitUntil([&] { return ("\n" + readAll(errors)).find("\n" + line + "\n") != std::string::npos; },
                                5s);
    }
    // Escape on the main window ends the game with 0.
    void quit(Window main) {
        x.activate(main);
        xtest::xdotool("key Escape");
        EXPECT_EQ(game->waitForExit(10s), 0);
    }
};

struct BadFileCase {
    const char* name;
    // Makes the odd file among good textures in `textures`; returns a file descriptor to keep open
    // for the test's length, or -1.
    std::function<int(const std::string& textures)> make;
    const char* boxTitle;  // the application title for I/O errors, "Error" for "Invalid Bitmap"
    const char* line;      // expected on stderr
};
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadTextureFiles : public ::testing::TestWithParam<BadFileCase> {};

// Each file that cannot be used raises its box at once, says on stderr which file it was and why,
// and the game goes on to its window and ends with Escape.
TEST_P(BadTextureFiles, RaiseTheirBoxAtOnceAndNameTheFileOnStderr) {
    Launch launch;
    xtest::copyGameTextures(launch.folder.path());
    int keep = GetParam().make(launch.textures());
    launch.start();
    auto box = launch.box(GetParam().boxTitle);
    ASSERT_TRUE(box) << "the box opens within seconds";
    if (std::string(GetParam().boxTitle) != "Error") {  // the line of "Invalid Bitmap" follows its box
        EXPECT_TRUE(launch.stderrHasLine(GetParam().line)) << readAll(launch.errors);
    }
    launch.x.activate(*box);
    xtest::xdotool("key Return");
    Window main = launch.mainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(xtest::waitUntil([&] { return launch.x.windowsOf(launch.game->pid(), GetParam().boxTitle).empty(); }));
    EXPECT_TRUE(launch.stderrHasLine(GetParam().line)) << readAll(launch.errors);
    launch.quit(main);
    if (keep >= 0) ::close(keep);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTextureFiles,
    ::testing::Values(
        // A FIFO whose writer never writes: a read of it would wait for ever.
        BadFileCase{"FifoWithASilentWriter",
                    [](const std::string& textures) {
                        std::string path = textures + "/wall.bmp";
                        fs::remove(path);
                        if (::mkfifo(path.c_str(), 0644) != 0) return -1;
                        return ::open(path.c_str(), O_RDWR | O_NONBLOCK);
                    },
                    "Quorrin", "quorrin: textures/wall.bmp: File access denied"},
        BadFileCase{"MissingSkin",
                    [](const std::string& textures) {
                        fs::remove(textures + "/tea.bmp");
                        return -1;
                    },
                    "Quorrin", "quorrin: textures/tea.bmp: File not found"},
        BadFileCase{"FloorNotABitmap",
                    [](const std::string& textures) {
                        std::ofstream(textures + "/wall.bmp", std::ios::binary) << std::string(100, 'x');
                        return -1;
                    },
                    "Error", "quorrin: textures/wall.bmp: Invalid Bitmap"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// A started game that has shown its first picture: its peak memory and what it shows.
struct Started {
    long peakKb;
    xtest::Image picture;
};

Started startAndLook(Launch& launch) {
    launch.start();
    auto main = launch.x.waitForWindow(launch.game->pid(), kCaption, 20s);
    EXPECT_TRUE(main) << "the window comes up";
    if (!main) return {0, {}};
    EXPECT_TRUE(xtest::waitUntil([&] { return launch.x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    // Nothing moves without input: once the sky shows and two pictures a while apart agree, the
    // views are drawn.
    xtest::Image before = launch.x.capture(*main);
    EXPECT_TRUE(xtest::waitUntil(
        [&] {
            xtest::Image now = launch.x.capture(*main);
            xtest::Rect all{0, 0, now.width, now.height};
            bool same = views::count(now, all, views::cyan) > 0 && views::differing(before, now, all) == 0;
            before = std::move(now);
            return same;
        },
        10s, 300ms));
    EXPECT_TRUE(launch.x.windowsOf(launch.game->pid(), "Quorrin").empty()) << "no error box";
    EXPECT_TRUE(launch.x.windowsOf(launch.game->pid(), "Error").empty()) << "no \"Invalid Bitmap\" box";
    Started started{launch.game->statusKb("VmHWM").value_or(-1), std::move(before)};
    launch.quit(*main);
    return started;
}

// A 2047 MiB floor file with the header of its 256 x 256 image (the rest a hole) starts like the
// normal one: the same first picture, and the peak memory of a normal start, not of the file's size.
TEST(LargeFloorFile, StartsLikeANormalOneInPictureAndPeakMemory) {
    Launch normal;
    xtest::copyGameTextures(normal.folder.path());
    Started reference = startAndLook(normal);

    Launch large;
    xtest::copyGameTextures(large.folder.path());
    ASSERT_EQ(::truncate((large.textures() + "/wall.bmp").c_str(), (std::int64_t{2047} << 20)), 0);
    Started started = startAndLook(large);

    ASSERT_GT(reference.peakKb, 0);
    ASSERT_GT(started.peakKb, 0);
    // A generous margin: reading the whole file would add 2 GiB.
    EXPECT_LT(started.peakKb, reference.peakKb + 256 * 1024)
        << "peak " << started.peakKb << " kB against " << reference.peakKb << " kB";
    ASSERT_EQ(started.picture.width, reference.picture.width);
    ASSERT_EQ(started.picture.height, reference.picture.height);
    EXPECT_EQ(views::differing(started.picture, reference.picture,
                               {0, 0, reference.picture.width, reference.picture.height}),
              0)
        << "the same first picture";
}

}  // namespace
