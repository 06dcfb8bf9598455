// The X server refuses one of the game's requests (a preloaded shim asks for it so). A request that
// builds the game's picture (one of its windows, Mesa's GC on the window) that is refused ends the
// game with status 1 and one line that names the refused request and the error, instead of running
// on without a window or crashing, at whatever moment it comes: as the display opens, under the
// handler SDL puts in place while it makes the OpenGL context, as the game ends. A refusal that a
// desktop may give for reasons outside the game (the keyboard focus for a window that has just
// gone, events of an optional extension) is let go: the game plays on and ends with Escape.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game_folder.h"
#include "support/desktop_launch.h"
#include "support/game_output.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the boxes' caption

void withTextures(const std::string& folder) { xtest::copyGameTextures(folder); }

// The game said something of an X error.
bool saidAnXError(const std::string& errors) {
    for (const std::string& line : xtest::gameLines(errors))
        if (line.find("X error") != std::string::npos || line.find("X server") != std::string::npos) return true;
    return false;
}

xtest::LaunchOptions launchWithTheShim(const std::string& display, const std::string& errors, const char* variable,
                                       const std::string& value) {
    xtest::LaunchOptions launch = xtest::launchOn(display, errors);
    launch.environment.insert(launch.environment.end(),
                              {{"LD_PRELOAD", QUORRIN_REFUSED_REQUEST_SHIM},
                               {variable, value},
                               // The sanitizer's run time must come first among the libraries; the
                               // shim, preloaded, comes before it.
                               {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}});
    return launch;
}

struct RefusedRequestCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    const char* variable;  // the shim's, set to `value`
    const char* value;
    bool endedWithEscape;  // the refusal comes only as the game ends
    const char* request;   // what the line names
    const char* error;
};
void PrintTo(const RefusedRequestCase& c, std::ostream* out) { *out << c.name; }

class RefusedRequest : public ::testing::TestWithParam<RefusedRequestCase> {};

TEST_P(RefusedRequest, EndsTheGameWithStatusOneAndOneLineNamingTheRequest) {
    const RefusedRequestCase& c = GetParam();
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::TempDir folder;
    c.prepare(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launchWithTheShim(server.display(), errors, c.variable, c.value));
    if (c.endedWithEscape) {
        xtest::Client x(server.display());
        auto main = x.waitForWindow(game.pid(), kCaption);
        ASSERT_TRUE(main) << xtest::readAll(errors);
        x.activate(*main);
        x.xdotool("key Escape");
    }
    EXPECT_EQ(game.waitForExit(30s), 1) << (game.running() ? "still running" : "ended by a signal");
    std::vector<std::string> lines = xtest::gameLines(errors);
    ASSERT_EQ(lines.size(), 1u) << xtest::readAll(errors);
    EXPECT_EQ(lines[0].rfind("quorrin: the X server refused a request: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.request), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequest,
    ::testing::Values(
        RefusedRequestCase{"TheMainWindow", withTextures, "QUORRIN_REFUSED_WINDOW", "1", false, "X_CreateWindow",
                           "BadValue"},
        // The floor file is no bitmap: its "Invalid Bitmap" box opens over the main window.
        RefusedRequestCase{"AnInvalidBitmapBox",
                           [](const std::string& f) {
                               xtest::copyGameTextures(f);
                               std::ofstream(f + "/textures/wall.bmp", std::ios::binary) << std::string(200, 'x');
                           },
                           "QUORRIN_REFUSED_WINDOW", "2", false, "X_CreateWindow", "BadValue"},
        RefusedRequestCase{"AWindowWhileTheDisplayOpens", withTextures, "QUORRIN_REFUSED_WHILE_OPENING", "1", false,
                           "X_CreateWindow", "BadValue"},
        RefusedRequestCase{"MesasGCOnTheMainWindow", withTextures, "QUORRIN_REFUSED_MAIN_WINDOW_GC", "1", false,
                           "X_CreateGC", "BadDrawable"},
        RefusedRequestCase{"AWindowAsTheGameEnds", withTextures, "QUORRIN_REFUSED_WHILE_CLOSING", "1", true,
                           "X_CreateWindow", "BadValue"}),
    [](const ::testing::TestParamInfo<RefusedRequestCase>& info) { return std::string(info.param.name); });

struct LetGoCase {
    const char* name;
    const char* variable;  // the shim's, set to 1
    bool windowManager;
};
void PrintTo(const LetGoCase& c, std::ostream* out) { *out << c.name; }

class RefusalLetGo : public ::testing::TestWithParam<LetGoCase> {};

// A launch without textures: the error box takes the keys, Return closes it, then the main window
// has them and Escape ends the game with status 0; nothing is said of the refusal (the game's one
// line is of the missing texture).
TEST_P(RefusalLetGo, TheGamePlaysOnAndEndsWithEscape) {
    const LetGoCase& c = GetParam();
    xtest::XServerOptions options;
    options.windowManager = c.windowManager;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launchWithTheShim(server.display(), errors, c.variable, "1"));
    // Without a window manager the box's own request for the keys (SDL's, as it shows the box) is the
    // one refused: the test gives them to it.
    auto giveKeys = [&](Window w) {
        if (c.windowManager)
            x.activate(w);
        else
            x.xdotool("windowfocus --sync " + std::to_string(w));
        return xtest::waitUntil([&] { return x.inputFocus() == w; }, 5s);
    };
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box) << xtest::readAll(errors);
    ASSERT_TRUE(giveKeys(*box)) << "the box has the keys; " << (game.running() ? "" : "the game ended");
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s)) << "Return closed it";
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the game has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << xtest::readAll(errors);
    EXPECT_FALSE(saidAnXError(errors)) << xtest::readAll(errors);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalLetGo,
                         ::testing::Values(LetGoCase{"TheKeysForABoxThatHasGone", "QUORRIN_REFUSED_FOCUS", false},
                                           LetGoCase{"RandREventsOfAnOlderServer", "QUORRIN_REFUSED_RANDR_EVENTS",
                                                     true}),
                         [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

// A drag from another program whose window has gone by the time the game answers: SDL reads the
// drag's types from the source window and sends it the drag's status and end, requests about a
// window of another client that fail with BadWindow. The game plays on and ends with Escape.
TEST(RequestsAboutAnotherProgramsWindow, ADragWhoseSourceHasGoneIsLetGo) {
    xtest::DesktopLaunch desktop;
    ASSERT_TRUE(desktop.ok());
    xtest::Client& x = *desktop.x;
    xtest::copyGameTextures(desktop.folder.path());
    xtest::GameProcess game(QUORRIN_GAME, desktop.folder.path(), desktop.options());
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    Display* d = x.display();
    XSetWindowAttributes attributes{};
    Window source = XCreateWindow(d, x.root(), 0, 0, 10, 10, 0, CopyFromParent, InputOutput, CopyFromParent, 0,
                                  &attributes);
    XDestroyWindow(d, source);
    auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *main;
        event.xclient.message_type = XInternAtom(d, type, 0);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(d, *main, 0, NoEventMask, &event);
    };
    send("XdndEnter", 5L << 24 | 1, 0, 0, 0);  // version 5, its types in the source's XdndTypeList
    send("XdndPosition", 0, 100 << 16 | 100, 0, static_cast<long>(XInternAtom(d, "XdndActionCopy", 0)));
    send("XdndDrop", 0, 0, 0, 0);
    XSync(d, 0);
    std::this_thread::sleep_for(1s);  // many ticks
    ASSERT_TRUE(game.running()) << desktop.said();
    x.activate(*main);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << desktop.said();
    EXPECT_FALSE(saidAnXError(desktop.errors)) << desktop.said();
}

}  // namespace
