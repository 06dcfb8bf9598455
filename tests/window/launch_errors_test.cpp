// Launches that meet bad texture files: the box each raises, the line on stderr that names the
// file and why, and a game that stays usable after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "game_folder.h"
#include "launch.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using xtest::kCaption;
using xtest::readAll;

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What the main window shows once the box is gone.
enum class After {
    EmptyCyan,            // an I/O error stopped the world's set-up: the ticks only clear to cyan
    DuelOnAPlainFloor,  // "Invalid Bitmap" for the floor: the set-up went on without its image
};

struct BadFileCase {
    const char* name;
    // Prepares the game's folder; returns a file descriptor to keep open for the test's length, or -1.
    std::function<int(const std::string& folder)> prepare;
    const char* boxTitle;    // the application title for I/O errors, "Error" for "Invalid Bitmap"
    const char* dismissKey;  // each of the box's ways to close
    const char* line;        // expected on stderr, once
    After after;
};
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadTextureFiles : public ::testing::TestWithParam<BadFileCase> {};

// A texture that cannot be used raises its box in the middle of the set-up while the main window is
// not shown yet and ticks already run under it, says once on stderr which file it was and why,
// and the game goes on to its window, which shows what the set-up got to, and ends with Escape.
TEST_P(BadTextureFiles, RaiseTheirBoxNameTheFileOnStderrAndTheGameGoesOn) {
    const BadFileCase& c = GetParam();
    xtest::Launch launch;
    int keep = c.prepare(launch.folder.path());
    launch.start();
    auto box = launch.box(c.boxTitle);
    ASSERT_TRUE(box) << "the box opens within seconds";
    auto mains = launch.x.windowsOf(launch.game->pid(), kCaption);
    EXPECT_TRUE(mains.empty() || !launch.x.isMapped(mains[0])) << "the main window is shown only after the set-up";
    if (c.after == After::EmptyCyan) {  // the line of "Invalid Bitmap" follows its box
        EXPECT_TRUE(launch.stderrHasLine(c.line)) << "while the box is open: " << readAll(launch.errors);
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(launch.game->running()) << "ticks under the box touch nothing the set-up has not made yet";
    launch.x.activate(*box);
    xtest::xdotool(std::string("key ") + c.dismissKey);

    Window main = launch.mainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(xtest::waitUntil([&] { return launch.x.windowsOf(launch.game->pid(), c.boxTitle).empty(); }));
    ASSERT_TRUE(xtest::waitUntil([&] { return launch.x.isMapped(main); }));
    EXPECT_EQ(launch.stderrLineCount(c.line), 1) << readAll(launch.errors);

    ASSERT_TRUE(xtest::waitForWholeFrame(launch.x, main)) << "a frame drawn";
    xtest::Image image = launch.x.capture(main);
    if (c.after == After::EmptyCyan) {
        EXPECT_EQ(views::count(image, {0, 0, image.width, image.height}, views::cyan), image.width * image.height);
    } else {
        views::Layout layout = views::layoutOf(launch.x, main);
        xtest::Rect view = layout.view(true);
        xtest::Rect floor{view.x, view.y + view.height * 7 / 8, view.width, view.height / 8};
        EXPECT_EQ(views::count(image, floor, [](std::uint32_t p) { return p == 0xFFFFFF; }),
                  floor.width * floor.height)
            << "the floor is drawn in plain white";
        xtest::Rect middle{view.x + view.width * 2 / 5, view.y + view.height / 2, view.width / 5, view.height / 4};
        EXPECT_GT(views::count(image, middle, views::skin), 0) << "the teapots have their skins";
    }
    launch.quit(main);
    if (keep >= 0) ::close(keep);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTextureFiles,
    ::testing::Values(
        BadFileCase{"NoTexturesFolder", [](const std::string&) { return -1; }, "quorrin", "Return",
                    "quorrin: textures/wall.bmp: Invalid filename", After::EmptyCyan},
        BadFileCase{"NoFloorFile",
                    [](const std::string& f) {
                        fs::create_directories(f + "/textures");
                        return -1;
                    },
                    "quorrin", "Escape", "quorrin: textures/wall.bmp: File not found", After::EmptyCyan},
        // A FIFO whose writer never writes: a read of it would wait for ever.
        BadFileCase{"FloorAFifoWithASilentWriter",
                    [](const std::string& f) {
                        xtest::copyGameTextures(f);
                        std::string path = f + "/textures/wall.bmp";
                        fs::remove(path);
                        if (::mkfifo(path.c_str(), 0644) != 0) return -1;
                        return ::open(path.c_str(), O_RDWR | O_NONBLOCK);
                    },
                    "quorrin", "Return", "quorrin: textures/wall.bmp: File access denied", After::EmptyCyan},
        BadFileCase{"MissingSkin",
                    [](const std::string& f) {
                        xtest::copyGameTextures(f);
                        fs::remove(f + "/textures/tea.bmp");
                        return -1;
                    },
                    "quorrin", "Return", "quorrin: textures/tea.bmp: File not found", After::EmptyCyan},
        BadFileCase{"SkinTooShort",
                    [](const std::string& f) {
                        xtest::copyGameTextures(f);
                        writeFile(f + "/textures/tea.bmp", "BM short");
                        return -1;
                    },
                    "quorrin", "space", "quorrin: textures/tea.bmp: Read beyond end of file", After::EmptyCyan},
        BadFileCase{"FloorNotABitmap",
                    [](const std::string& f) {
                        xtest::copyGameTextures(f);
                        writeFile(f + "/textures/wall.bmp", std::string(200, 'x'));
                        return -1;
                    },
                    "Error", "Return", "quorrin: textures/wall.bmp: Invalid Bitmap", After::DuelOnAPlainFloor}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

}  // namespace
