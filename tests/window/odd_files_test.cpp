// A launch with a huge floor file whose header asks for a small image (the files the game cannot
// use are in launch_errors_test.cpp).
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
#include "launch.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using xtest::kCaption;
using xtest::Launch;

// A started game that has shown its first picture: its peak memory, what it shows and where.
struct Started {
    long peakKb;
    xtest::Image picture;
    views::Layout layout;
};

Started startAndLook(Launch& launch) {
    launch.start();
    auto main = launch.x.waitForWindow(launch.game->pid(), kCaption, 20s);
    EXPECT_TRUE(main) << "the window comes up";
    if (!main) return {0, {}, {}};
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
    EXPECT_TRUE(launch.x.windowsOf(launch.game->pid(), "quorrin").empty()) << "no error box";
    EXPECT_TRUE(launch.x.windowsOf(launch.game->pid(), "Error").empty()) << "no \"Invalid Bitmap\" box";
    Started started{launch.game->statusKb("VmHWM").value_or(-1), std::move(before), views::layoutOf(launch.x, *main)};
    launch.quit(*main);
    return started;
}

// A 2047 MiB floor file with the header of its 256 x 256 image (the rest a hole) starts as a normal
// one does: no box, the floor drawn with its image, not plain white, and a peak memory far below the
// file's size. (That the reader takes only the image's bytes, and the right ones, is pinned under an
// address-space limit by the reader's own test.)
TEST(LargeFloorFile, StartsWithItsFloorImageAndThePeakMemoryOfANormalStart) {
    Launch large;
    xtest::copyGameTextures(large.folder.path());
    ASSERT_EQ(::truncate((large.textures() + "/wall.bmp").c_str(), (std::int64_t{2047} << 20)), 0);
    Started started = startAndLook(large);
    ASSERT_GT(started.peakKb, 0);
    // A normal start peaks near 100 MiB; reading the whole file would add 2 GiB.
    EXPECT_LT(started.peakKb, 512 * 1024) << "peak " << started.peakKb << " kB";
    const xtest::Image& image = started.picture;
    ASSERT_GT(image.width, 0);
    const views::Layout& layout = started.layout;
    for (bool right : {false, true}) {
        xtest::Rect view = layout.view(right);
        xtest::Rect floor{view.x, view.y + view.height * 7 / 8, view.width, view.height / 8};
        EXPECT_EQ(views::count(image, floor, [](std::uint32_t p) { return p == 0xFFFFFF || views::cyan(p); }), 0)
            << "the floor's image, not a plain white floor, in the " << (right ? "right" : "left") << " view";
    }
}

}  // namespace
