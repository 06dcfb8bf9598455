// The game where the desktop is not the usual one: no display at all, an X server without OpenGL,
// no window manager; and quitting after a box, launch after launch. Each test starts its own X
// server (Xvfb) with the options it needs.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <future>
#include <sstream>
#include <thread>

#include "duelists.h"
#include "playing.h"
#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"
#include "support/desktop_launch.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the application title: the boxes' caption

using xtest::gameLines;  // what the game says on stderr, apart from a slow start's line
using xtest::launchOn;

std::string textOf(const std::string& path) { return xtest::readAll(path); }

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct NoDisplayCase {
    const char* name;
    std::function<std::optional<std::string>()> display;
};
void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// Nothing to show the window on: one line on the standard error and status 1, at once, instead of a
// game running where nobody can see it.
TEST_P(NoDisplay, EndsAtOnceWithStatusOneAndOneLineOnStandardError) {
    xtest::TempDir folder;
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(GetParam().display(), errors));
    EXPECT_EQ(game.waitForExit(2s), 1);
    std::vector<std::string> lines = gameLines(errors);
    ASSERT_EQ(lines.size(), 1u) << textOf(errors);
    const std::string prefix = "quorrin: cannot open the display: ";
    EXPECT_TRUE(startsWith(lines[0], prefix) && lines[0].size() > prefix.size()) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Unset", [] { return std::optional<std::string>(); }},
                                           NoDisplayCase{"NobodyServesIt",
                                                         [] { return std::optional(xtest::unservedDisplay()); }}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                             return std::string(info.param.name);
                         });

struct NoOpenGLCase {
    const char* name;
    bool textures;  // without them the launch shows the error box first
    bool glx;       // false: an X server without OpenGL
    std::pair<const char*, const char*> variable;  // what makes OpenGL fail on a server with GLX
};
void PrintTo(const NoOpenGLCase& c, std::ostream* out) { *out << c.name; }

class NoOpenGL : public ::testing::TestWithParam<NoOpenGLCase> {};

// Without OpenGL the game runs on without a picture: the window shows its black background, the
// boxes and the keys work, and the standard error says why there is no picture, once. It is the
// same whether the server has no GLX or the driver fails (it cannot be loaded, its name is wrong,
// or it asks for indirect rendering, which this server refuses as forwarded displays do): the X
// errors that the failed context raises do not end the game.
TEST_P(NoOpenGL, TheGameRunsOnInABlackWindowAndEndsWithEscape) {
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    options.glx = GetParam().glx;
    xtest::DesktopLaunch desktop(options);
    ASSERT_TRUE(desktop.ok());
    xtest::Client& x = *desktop.x;
    const std::string& errors = desktop.errors;
    if (GetParam().textures) xtest::copyGameTextures(desktop.folder.path());
    xtest::LaunchOptions launch = desktop.options();
    if (auto [name, value] = GetParam().variable; name) launch.environment.emplace_back(name, value);
    xtest::GameProcess game(QUORRIN_GAME, desktop.folder.path(), launch);

    if (!GetParam().textures) {
        auto box = x.waitForWindow(game.pid(), kTitle);
        ASSERT_TRUE(box) << "the error box of the missing texture";
        x.activate(*box);
        x.xdotool("key Return");
        ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }));
    }
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main) << textOf(errors);
    std::this_thread::sleep_for(500ms);  // many ticks
    ASSERT_TRUE(game.running()) << textOf(errors);
    xtest::Image image = x.capture(*main);
    ASSERT_GT(image.width, 0);
    EXPECT_EQ(views::count(image, {0, 0, image.width, image.height}, [](std::uint32_t p) { return p == 0; }),
              image.width * image.height)
        << "the black background";

    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
    int said = 0;
    for (const std::string& line : gameLines(errors)) said += startsWith(line, "quorrin: OpenGL is not available: ");
    EXPECT_EQ(said, 1) << textOf(errors);
}

INSTANTIATE_TEST_SUITE_P(Launches, NoOpenGL,
                         ::testing::Values(NoOpenGLCase{"WithTextures", true, false, {}},
                                           NoOpenGLCase{"TextureMissing", false, false, {}},
                                           NoOpenGLCase{"NoDriverFound", true, true,
                                                        {"LIBGL_DRIVERS_PATH", "/nonexistent"}},
                                           NoOpenGLCase{"UnknownDriver", false, true, {"GALLIUM_DRIVER", "nosuch"}},
                                           NoOpenGLCase{"IndirectRefused", true, true, {"LIBGL_ALWAYS_INDIRECT", "1"}}),
                         [](const ::testing::TestParamInfo<NoOpenGLCase>& info) {
                             return std::string(info.param.name);
                         });

// The X server going away ends the game with status 1 and one line of its own on stderr.
TEST(LostDisplay, EndsWithStatusOneAndOneLine) {
    auto server = std::make_unique<xtest::XServer>();
    ASSERT_TRUE(server->ok());
    xtest::TempDir folder;
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server->display(), errors));
    {
        xtest::Client x(server->display());  // gone before the server: it would lose it too
        ASSERT_TRUE(x.waitForWindow(game.pid(), kCaption));
    }
    std::this_thread::sleep_for(300ms);  // playing
    server.reset();
    EXPECT_EQ(game.waitForExit(10s), 1);
    std::vector<std::string> lines = gameLines(errors);
    ASSERT_EQ(lines.size(), 1u) << textOf(errors);
    EXPECT_TRUE(startsWith(lines[0], "quorrin: lost the display: ")) << lines[0];
}

struct StreamsCase {
    const char* name;
    std::vector<int> closed;
    bool deadPipe;
};
void PrintTo(const StreamsCase& c, std::ostream* out) { *out << c.name; }

class BrokenStreams : public ::testing::TestWithParam<StreamsCase> {};

// Started with standard streams closed, or with its standard error a pipe that nobody reads, the
// game from a folder without textures writes its line about the missing file into nothing, shows
// the error box, and ends normally with Escape. A closed descriptor is taken by /dev/null, not by
// the connection to the X server.
TEST_P(BrokenStreams, TheErrorBoxStillComesAndEscapeEndsTheGame) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch = launchOn(server.display(), "");
    launch.closedDescriptors = GetParam().closed;
    launch.stderrToDeadPipe = GetParam().deadPipe;
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);

    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box) << "the error box of the missing texture";
    for (int fd : GetParam().closed) {
        std::error_code error;
        std::string link = "/proc/" + std::to_string(game.pid()) + "/fd/" + std::to_string(fd);
        auto target = std::filesystem::read_symlink(link, error);
        EXPECT_EQ(target, "/dev/null") << "descriptor " << fd;
    }
    x.activate(*box);
    x.xdotool("key Return");
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }));
    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, BrokenStreams,
                         ::testing::Values(StreamsCase{"StderrClosed", {2}, false},
                                           StreamsCase{"StdoutAndStderrClosed", {1, 2}, false},
                                           StreamsCase{"AllClosed", {0, 1, 2}, false},
                                           StreamsCase{"StderrAPipeNobodyReads", {}, true}),
                         [](const ::testing::TestParamInfo<StreamsCase>& info) {
                             return std::string(info.param.name);
                         });

// Whether the game draws under a limit; near the least it can draw with, either may come.
enum class Drawn { Picture, Black, Either };

struct AddressSpaceCase {
    const char* name;
    long kb;  // the limit, as ulimit -v takes it
    Drawn drawn;
};
void PrintTo(const AddressSpaceCase& c, std::ostream* out) { *out << c.name; }

class AddressSpaceLimit : public ::testing::TestWithParam<AddressSpaceCase> {};

// Under a limit on the address space the game either starts with its picture (at 600 MB, where a
// bare program of SDL and OpenGL starts, and at 450 MB, where it needs fewer render threads than a
// machine of many processors gives it) or, where the renderer cannot have enough, says so in one
// line and runs on in a black window; either way Escape ends it with status 0.
TEST_P(AddressSpaceLimit, TheGameDrawsOrSaysWhyNotAndEndsWithEscape) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any such limit allows";
#endif
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    xtest::DesktopLaunch desktop(options);
    ASSERT_TRUE(desktop.ok());
    xtest::Client& x = *desktop.x;
    const std::string& errors = desktop.errors;
    xtest::copyGameTextures(desktop.folder.path());
    xtest::LaunchOptions launch = desktop.options();
    launch.addressSpaceKb = GetParam().kb;
    xtest::GameProcess game(QUORRIN_GAME, desktop.folder.path(), launch);
    auto main = x.waitForWindow(game.pid(), kCaption, 30s);
    ASSERT_TRUE(main) << textOf(errors);
    x.activate(*main);
    // Whether OpenGL is there is settled before the window shows, and said then.
    std::vector<std::string> lines = gameLines(errors);
    Drawn drawn = GetParam().drawn;
    if (drawn == Drawn::Either) drawn = lines.empty() ? Drawn::Picture : Drawn::Black;
    auto blackOf = [](const xtest::Image& image) {
        return views::count(image, {0, 0, image.width, image.height}, [](std::uint32_t p) { return p == 0; });
    };
    xtest::Image image;
    if (drawn == Drawn::Picture) {
        const bool drawnOver = xtest::waitUntil([&] {
            image = x.capture(*main);
            return image.width > 0 && blackOf(image) < image.width * image.height / 2;
        }, 30s);
        EXPECT_TRUE(drawnOver) << "the game's picture: " << blackOf(image) << " black pixels";
        ASSERT_TRUE(game.running()) << textOf(errors);
        EXPECT_TRUE(gameLines(errors).empty()) << textOf(errors);
    } else {
        std::this_thread::sleep_for(500ms);  // many ticks
        ASSERT_TRUE(game.running()) << textOf(errors);
        image = x.capture(*main);
        ASSERT_GT(image.width, 0);
        EXPECT_EQ(blackOf(image), image.width * image.height) << "the black background";
        lines = gameLines(errors);
        ASSERT_EQ(lines.size(), 1u) << textOf(errors);
        EXPECT_TRUE(startsWith(lines[0], "quorrin: OpenGL is not available: ")) << lines[0];
    }
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << textOf(errors);
}

INSTANTIATE_TEST_SUITE_P(Limits, AddressSpaceLimit,
                         ::testing::Values(AddressSpaceCase{"Of600MB", 600'000, Drawn::Picture},
                                           AddressSpaceCase{"Of1GB", 1'000'000, Drawn::Picture},
                                           AddressSpaceCase{"Of450MB", 450'000, Drawn::Picture},
                                           AddressSpaceCase{"Of400MB", 400'000, Drawn::Picture},
                                           AddressSpaceCase{"Of350MB", 350'000, Drawn::Picture},
                                           AddressSpaceCase{"Of330MB", 330'000, Drawn::Picture},
                                           AddressSpaceCase{"Of300MB", 300'000, Drawn::Black},
                                           AddressSpaceCase{"Of250MB", 250'000, Drawn::Black}),
                         [](const ::testing::TestParamInfo<AddressSpaceCase>& info) {
                             return std::string(info.param.name);
                         });

// With no window manager the window takes the whole screen itself, and a dismissed win message
// hands the keyboard back to the main window, which nothing else would do.
TEST(NoWindowManager, TheWindowFillsTheScreenAndAWinMessageGivesTheKeysBack) {
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server.display(), ""));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.clientRect(*main) == x.screen(); }, 5s))
        << "the window covers the screen: " << x.clientRect(*main).width << " x " << x.clientRect(*main).height;
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s));
    std::this_thread::sleep_for(300ms);

    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    ASSERT_TRUE(duel.fire("space", 1)) << "the right teapot's win message";
    Window box = x.windowsOf(game.pid(), kTitle).at(0);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == box; }, 5s)) << "the box has the keys";
    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s));

    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the keys go back to the game";
    std::this_thread::sleep_for(300ms);  // input reaches a window a moment after it has the focus
    views::Layout layout = views::layoutOf(x, *main);
    EXPECT_TRUE(duel.holdUntilChanged("Down", layout.view(true), 1000))  // back out of the corner
        << "a held key moves the view again";

    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

struct WindowManagerChange {
    const char* name;
    bool replaced;  // false: it dies and none follows
};
void PrintTo(const WindowManagerChange& c, std::ostream* out) { *out << c.name; }

// Changes the window manager on `server` as the case says.
bool change(xtest::XServer& server, const WindowManagerChange& how) {
    if (how.replaced) return server.replaceWindowManager();
    server.killWindowManager();
    return true;
}

class WindowManagerGoes : public ::testing::TestWithParam<WindowManagerChange> {};

// The window manager dies, or another one takes over, while the error box of a launch without
// textures is open: the box gets the keyboard, Return closes it, the main window then has the keys
// and Escape ends the game.
TEST_P(WindowManagerGoes, TheOpenBoxGetsTheKeysAndThenTheGame) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;  // no textures
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launchOn(server.display(), errors));
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *box; }, 5s));
    std::this_thread::sleep_for(2s);  // the box long settled under the first window manager
    ASSERT_TRUE(change(server, GetParam()));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *box; }, 5s)) << "the box has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s)) << "Return closed it";
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the game has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << textOf(errors);
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowManagerGoes,
                         ::testing::Values(WindowManagerChange{"Dies", false}, WindowManagerChange{"Replaced", true}),
                         [](const ::testing::TestParamInfo<WindowManagerChange>& info) {
                             return std::string(info.param.name);
                         });

// The window manager dies while two win messages are open: the top one gets the keyboard; closed
// by a click on its button, the one below gets it, Return closes that one, and the game ends with
// Escape.
TEST(WindowManagerDies, WithTwoMessagesOpenEachInTurnGetsTheKeys) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server.display(), ""));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    x.activate(*main);
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    ASSERT_TRUE(duel.fire("space shift", 2)) << "two messages stacked";
    std::vector<Window> boxes = x.windowsOf(game.pid(), kTitle);
    ASSERT_EQ(boxes.size(), 2u);
    std::this_thread::sleep_for(2s);  // both boxes long settled under the window manager

    server.killWindowManager();
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == boxes[1]; }, 5s)) << "the top box has the keys";
    xtest::Rect top = x.clientRect(boxes[1]);
    std::this_thread::sleep_for(300ms);
    x.xdotool("mousemove --sync " + std::to_string(top.x + top.width / 2) + " " +
              std::to_string(top.y + top.height - 27));
    std::this_thread::sleep_for(200ms);  // the box knows where the pointer is before the click
    x.xdotool("click 1");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == 1; }, 5s))
        << "the click on OK closed the top box";
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == boxes[0]; }, 5s)) << "the box below has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the game has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

// With no window manager, a window shrunk after a teapot turned shows what a fresh drawing at the
// new size gives, the teapot in it, not only the sky's colour.
TEST(NoWindowManager, ShrunkAfterATurnShowsWhatAFreshDrawingGives) {
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launchOn(server.display(), ""));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.clientRect(*main) == x.screen(); }, 5s));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s));
    std::this_thread::sleep_for(300ms);  // input reaches a window a moment after it has the focus
    ASSERT_TRUE(playing::holdForTicks(x, *main, "Left", 30));

    for (auto [w, h] : {std::pair{600, 400}, std::pair{599, 401}, std::pair{300, 200}}) {
        const int width = w, height = h;  // a lambda may not capture a structured binding (Clang 14)
        xtest::SwapWatcher changes(x, *main);
        x.xdotool("windowsize " + std::to_string(*main) + " " + std::to_string(width) + " " + std::to_string(height));
        ASSERT_TRUE(xtest::waitUntil([&] { return x.clientRect(*main).width == width; }, 5s));
        ASSERT_TRUE(changes.waitForRest()) << "the picture rests at " << width << " x " << height;
        EXPECT_GT(views::count(x.capture(*main), views::layoutOf(x, *main).view(true), views::skin), 50)
            << "a teapot in view at " << width << " x " << height;
        EXPECT_EQ(views::differingFromFreshDrawing(x, *main), 0) << "at " << width << " x " << height;
    }
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

// Every quit after a box ends with status 0. A fault that shows in a few launches out of a hundred
// is caught by many launches, run on several X servers at once to keep the test short.
TEST(Quitting, AfterABoxEndsWithStatusZeroEveryTime) {
    constexpr int kServers = 4, kLaunchesEach = 15;
    auto launches = [] {
        std::vector<std::string> failures;
        xtest::XServer server;
        if (!server.ok()) return std::vector<std::string>{"an X server did not start"};
        xtest::Client x(server.display());
        for (int i = 0; i < kLaunchesEach; ++i) {
            xtest::TempDir folder;  // no textures: a box at launch
            std::string errors = folder.path() + "/stderr";
            xtest::GameProcess game(QUORRIN_GAME, folder.path(), launchOn(server.display(), errors));
            auto box = x.waitForWindow(game.pid(), kTitle);
            if (!box) {
                failures.push_back("no box came");
                continue;
            }
            x.activate(*box);
            x.xdotool("key Return");
            auto main = x.waitForWindow(game.pid(), kCaption);
            if (!main || !xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); })) {
                failures.push_back("the box did not close");
                continue;
            }
            x.activate(*main);
            x.xdotool("key Escape");
            std::optional<int> status = game.waitForExit(10s);
            if (status != 0)
                failures.push_back("status " + (status ? std::to_string(*status) : std::string("none")) + ": " +
                                   textOf(errors));
        }
        return failures;
    };
    std::vector<std::future<std::vector<std::string>>> runs;
    for (int i = 0; i < kServers; ++i) runs.push_back(std::async(std::launch::async, launches));
    std::vector<std::string> failures;
    for (auto& run : runs)
        for (std::string& failure : run.get()) failures.push_back(std::move(failure));
    std::ostringstream all;
    for (const std::string& failure : failures) all << failure << "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kServers * kLaunchesEach << " launches:\n"
                                  << all.str();
}

}  // namespace
