// Launches that meet bad texture files: the boxes they raise, and a game that stays usable.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <thread>

#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "Quorrin V0.2b";

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Launch {
    xtest::Client x;
    xtest::TempDir folder;
    std::optional<xtest::GameProcess> game;

    void start() { game.emplace(QUORRIN_GAME, folder.path()); }
    std::optional<Window> box(const std::string& title) { return x.waitForWindow(game->pid(), title, 10s); }
    Window mainWindow() { return x.waitForWindow(game->pid(), kCaption, 10s).value_or(0); }
};

struct MissingCase {
    const char* name;
    void (*prepare)(const std::string& folder);
    const char* dismissKey;
};
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }


class MissingTextures : public ::testing::TestWithParam<MissingCase> {};

// A texture that cannot be read stops the world's set-up with an error box under the application
// title; the window still opens, the ticks only clear it to cyan, and Escape still ends the game.
TEST_P(MissingTextures, ShowAnErrorBoxThenAnEmptyCyanWindowThatStillEnds) {
    Launch launch;
    GetParam().prepare(launch.folder.path());
    launch.start();
    auto box = launch.box("Quorrin");
    ASSERT_TRUE(box) << "an error box captioned with the application title";
    EXPECT_TRUE(launch.x.windowsOf(launch.game->pid(), kCaption).empty() ||
                !launch.x.isMapped(launch.x.windowsOf(launch.game->pid(), kCaption)[0]))
        << "the main window is shown only after the create handler";
    std::this_thread::sleep_for(500ms);  // ticks run under the box before the world exists
    ASSERT_TRUE(launch.game->running());
    launch.x.activate(*box);
    xtest::xdotool(std::string("key ") + GetParam().dismissKey);

    Window main = launch.mainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(xtest::waitUntil([&] { return launch.x.windowsOf(launch.game->pid(), "Quorrin").empty(); }));
    std::this_thread::sleep_for(300ms);
    xtest::Image image = launch.x.capture(main);
    EXPECT_EQ(views::count(image, {0, 0, image.width, image.height}, views::cyan), image.width * image.height);

    launch.x.activate(main);
    xtest::xdotool("key Escape");
    EXPECT_EQ(launch.game->waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingTextures,
    ::testing::Values(
        MissingCase{"NoTexturesFolder", [](const std::string&) {}, "Return"},
        MissingCase{"NoFloorFile", [](const std::string& f) { fs::create_directories(f + "/textures"); }, "Escape"},
        MissingCase{"SkinTooShort",
                    [](const std::string& f) {
                        xtest::copyGameTextures(f);
                        writeFile(f + "/textures/tea.bmp", "BM short");
                    },
                    "space"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// A floor file that is not a bitmap raises the plain "Error" box in the middle of the set-up while
// ticks already run; after it the set-up goes on and the duel is played on an untextured floor.
TEST(InvalidFloorBitmap, RaisesThePlainErrorBoxAndTheDuelGoesOnWithoutAFloorImage) {
    Launch launch;
    xtest::copyGameTextures(launch.folder.path());
    writeFile(launch.folder.path() + "/textures/wall.bmp", std::string(200, 'x'));
    launch.start();
    auto box = launch.box("Error");
    ASSERT_TRUE(box) << "the plain box, captioned \"Error\"";
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(launch.game->running()) << "ticks under the box touch no teapot that does not exist yet";
    launch.x.activate(*box);
    xtest::xdotool("key Return");

    Window main = launch.mainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(xtest::waitUntil([&] { return launch.x.isMapped(main); }));
    std::this_thread::sleep_for(500ms);
    xtest::Image image = launch.x.capture(main);
    views::Layout layout = views::layoutOf(launch.x, main);
    xtest::Rect view = layout.view(true);
    xtest::Rect floor{view.x, view.y + view.height * 7 / 8, view.width, view.height / 8};
    EXPECT_EQ(views::count(image, floor, [](std::uint32_t p) { return p == 0xFFFFFF; }), floor.width * floor.height)
        << "the floor is drawn in plain white";
    xtest::Rect middle{view.x + view.width * 2 / 5, view.y + view.height / 2, view.width / 5, view.height / 4};
    EXPECT_GT(views::count(image, middle, views::skin), 0) << "the teapots have their skins";

    launch.x.activate(main);
    xtest::xdotool("key Escape");
    EXPECT_EQ(launch.game->waitForExit(10s), 0);
}

}  // namespace
