// The game while the window manager changes under it, on X servers of the test's own: twm (which
// announces nothing, and whose frames go with it) and i3 (which tiles windows and hides a
// workspace by unmapping its frames) end or give way to openbox, with or without a box open; a
// window manager comes where none ran. The game never ends by itself, takes the keyboard back and
// keeps its window on the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "duelists.h"
#include "game_folder.h"
#include "support/desktop_launch.h"
#include "support/game_output.h"
#include "support/game_process.h"
#include "support/window_managers.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;
using xtest::WindowManagerKind;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the boxes' caption

// The game said something of an X error.
bool saidAnXError(const std::string& errors) {
    for (const std::string& line : xtest::gameLines(errors))
        if (line.find("X error") != std::string::npos || line.find("X server") != std::string::npos) return true;
    return false;
}

std::string text(const xtest::Rect& r) {
    return std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

enum class Change { kEnds, kReplacedByOpenbox, kEndsThenOpenboxStarts };

struct ChangeCase {
    const char* name;
    WindowManagerKind kind;
    Change change;
    bool boxOpen;  // the error box of a launch without textures
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class WindowManagerChange : public ::testing::TestWithParam<ChangeCase> {};

// The window that answers keys (the box, or the main window) has the keyboard after the change;
// Return closes the box, and Escape ends the game with status 0.
TEST_P(WindowManagerChange, NeverEndsTheGameAndTheGameTakesTheKeys) {
    const ChangeCase& c = GetParam();
    if (!xtest::WindowManager::installed(c.kind)) GTEST_SKIP() << "the window manager is not installed";
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::WindowManager windowManager(c.kind, server.display());
    ASSERT_TRUE(windowManager.ok()) << "the window manager runs";
    xtest::TempDir folder;
    if (!c.boxOpen) xtest::copyGameTextures(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), xtest::launchOn(server.display(), errors));
    auto answering = x.waitForWindow(game.pid(), c.boxOpen ? kTitle : kCaption);
    ASSERT_TRUE(answering) << xtest::readAll(errors);
    std::this_thread::sleep_for(2s);  // long settled under the first window manager

    switch (c.change) {
        case Change::kEnds: windowManager.end(); break;
        case Change::kReplacedByOpenbox: ASSERT_TRUE(server.replaceWindowManager()); break;
        case Change::kEndsThenOpenboxStarts:
            windowManager.end();
            std::this_thread::sleep_for(1s);
            ASSERT_TRUE(server.replaceWindowManager());
            break;
    }
    EXPECT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *answering; }, 10s))
        << "the game has the keys; " << (game.running() ? "it runs" : "it ended: " + xtest::readAll(errors));
    ASSERT_TRUE(game.running()) << xtest::readAll(errors);
    std::this_thread::sleep_for(300ms);  // input reaches a window a moment after it has the focus
    if (c.boxOpen) {
        x.xdotool("key Return");
        ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s))
            << "Return closed the box";
        auto main = x.waitForWindow(game.pid(), kCaption);
        ASSERT_TRUE(main);
        ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the game has the keys";
        std::this_thread::sleep_for(300ms);
    }
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << xtest::readAll(errors);
    EXPECT_FALSE(saidAnXError(errors)) << xtest::readAll(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WindowManagerChange,
    ::testing::Values(ChangeCase{"TwmEnds", WindowManagerKind::kTwm, Change::kEnds, false},
                      ChangeCase{"TwmEndsWithABoxOpen", WindowManagerKind::kTwm, Change::kEnds, true},
                      ChangeCase{"TwmEndsThenOpenboxStarts", WindowManagerKind::kTwm, Change::kEndsThenOpenboxStarts,
                                 false},
                      ChangeCase{"TwmEndsThenOpenboxStartsWithABoxOpen", WindowManagerKind::kTwm,
                                 Change::kEndsThenOpenboxStarts, true},
                      ChangeCase{"I3Ends", WindowManagerKind::kI3, Change::kEnds, false},
                      ChangeCase{"I3EndsWithABoxOpen", WindowManagerKind::kI3, Change::kEnds, true},
                      ChangeCase{"I3ReplacedByOpenbox", WindowManagerKind::kI3, Change::kReplacedByOpenbox, false},
                      ChangeCase{"I3ReplacedByOpenboxWithABoxOpen", WindowManagerKind::kI3,
                                 Change::kReplacedByOpenbox, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

struct ArrivalCase {
    const char* name;
    bool twm;  // false: openbox
};
void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

class WindowManagerArrives : public ::testing::TestWithParam<ArrivalCase> {};

// Started with no window manager the window takes the whole screen itself; a window manager that
// comes later frames it where it stands. The window is maximised again, and its frame fits the
// screen instead of reaching beyond it.
TEST_P(WindowManagerArrives, TheWindowThatTookTheScreenFitsItWithTheNewFrame) {
    const ArrivalCase& c = GetParam();
    if (c.twm && !xtest::WindowManager::installed(WindowManagerKind::kTwm)) GTEST_SKIP() << "twm is not installed";
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;
    xtest::copyGameTextures(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), xtest::launchOn(server.display(), errors));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    const xtest::Rect screen = x.screen();
    ASSERT_TRUE(xtest::waitUntil([&] { return x.clientRect(*main) == screen; }, 5s)) << "it took the screen itself";
    std::this_thread::sleep_for(1s);

    std::optional<xtest::WindowManager> twm;
    if (c.twm) {
        twm.emplace(WindowManagerKind::kTwm, server.display());
        ASSERT_TRUE(twm->ok());
    } else {
        ASSERT_TRUE(server.replaceWindowManager());
    }
    // Framed, not merely the same rectangle as before: the client lies inside the frame.
    EXPECT_TRUE(xtest::waitUntil(
        [&] { return x.framedRect(*main) == screen && x.clientRect(*main).height < screen.height; }, 10s))
        << "framed " << text(x.framedRect(*main)) << ", the client " << text(x.clientRect(*main)) << " on "
        << text(screen);
    if (!c.twm) {
        EXPECT_TRUE(x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_VERT")) << "maximised by the window manager";
        x.activate(*main);
    } else {
        x.xdotool("windowfocus --sync " + std::to_string(*main));
    }
    ASSERT_TRUE(game.running()) << xtest::readAll(errors);
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << xtest::readAll(errors);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerArrives,
                         ::testing::Values(ArrivalCase{"Twm", true}, ArrivalCase{"Openbox", false}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) {
                             return std::string(info.param.name);
                         });

// The least of window managers, run by the test on a connection of its own: it takes the screen
// (redirects the root's children), announces nothing, and puts each window that asks to be mapped
// into a frame of its own. When it leaves it does as twm does when it is told to end: it takes the
// windows out of their frames, and only a while later closes its connection.
class SlowToLeaveWindowManager {
public:
    explicit SlowToLeaveWindowManager(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
        if (!x_) return;
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(x_, 0);
        thread_ = std::thread([this] { manage(); });
    }
    ~SlowToLeaveWindowManager() {
        leave();
        if (x_) XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }
    // Takes the windows out of the frames, then stays for `stay` before it closes its connection.
    void leave(std::chrono::milliseconds stay = 1500ms) {
        if (!thread_.joinable()) return;
        leaving_ = true;
        thread_.join();
        for (auto [client, frame] : framed_) {
            XReparentWindow(x_, client, DefaultRootWindow(x_), 0, 0);
            XMapWindow(x_, client);
            XDestroyWindow(x_, frame);
        }
        XSync(x_, 0);
        std::this_thread::sleep_for(stay);
        XCloseDisplay(x_);
        x_ = nullptr;
    }

private:
    void manage() {
        while (!leaving_) {
            while (XPending(x_)) {
                XEvent event;
                XNextEvent(x_, &event);
                if (event.type == MapRequest) {
                    Window client = event.xmaprequest.window;
                    XWindowAttributes a;
                    XGetWindowAttributes(x_, client, &a);
                    Window frame = XCreateSimpleWindow(x_, DefaultRootWindow(x_), a.x, a.y, a.width, a.height + 20,
                                                       0, 0, 0);
                    XAddToSaveSet(x_, client);
                    XReparentWindow(x_, client, frame, 0, 20);
                    XMapWindow(x_, client);
                    XMapWindow(x_, frame);
                    framed_.push_back({client, frame});
                } else if (event.type == ConfigureRequest) {
                    XWindowChanges changes{event.xconfigurerequest.x,     event.xconfigurerequest.y,
                                           event.xconfigurerequest.width, event.xconfigurerequest.height,
                                           0,                             0,
                                           0};
                    XConfigureWindow(x_, event.xconfigurerequest.window,
                                     event.xconfigurerequest.value_mask & (CWWidth | CWHeight), &changes);
                }
            }
            XSync(x_, 0);
            std::this_thread::sleep_for(5ms);
        }
    }

    Display* x_;
    std::thread thread_;
    std::atomic<bool> leaving_{false};
    std::vector<std::pair<Window, Window>> framed_;
};

// A window manager that announces nothing takes the game's windows out of its frames and leaves
// only a while later: the game sees it gone after all the windows' events have come, and takes
// the keyboard, which no window has then.
TEST(UnannouncedWindowManager, ThatLeavesAfterUnframingTheWindowsIsSeenGone) {
    xtest::XServerOptions options;
    options.screen = "800x600x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    SlowToLeaveWindowManager windowManager(server.display());
    ASSERT_TRUE(windowManager.ok());
    xtest::TempDir folder;
    xtest::copyGameTextures(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), xtest::launchOn(server.display(), errors));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main) << xtest::readAll(errors);
    std::this_thread::sleep_for(1s);
    XSetInputFocus(x.display(), PointerRoot, RevertToPointerRoot, CurrentTime);  // as twm leaves it
    XSync(x.display(), 0);
    windowManager.leave();
    EXPECT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 10s))
        << "the game has the keys; " << (game.running() ? "it runs" : "it ended: " + xtest::readAll(errors));
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << xtest::readAll(errors);
}

// i3 hides a workspace by unmapping its frames. A win message is moved to a workspace that is not
// shown; i3 gives the keyboard to the main window left on this one, and the game hands it on to
// the box, which is mapped but not viewable: the X server refuses the focus (BadMatch), and the
// game plays on. Once the box is shown again it takes the keys: Return closes it, Escape ends the game.
TEST(I3, AFocusHandBackToABoxOnAHiddenWorkspaceIsLetGo) {
    if (!xtest::WindowManager::installed(WindowManagerKind::kI3)) GTEST_SKIP() << "i3 is not installed";
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::WindowManager i3(WindowManagerKind::kI3, server.display());
    ASSERT_TRUE(i3.ok());
    xtest::TempDir folder;
    xtest::copyGameTextures(folder.path());
    std::string errors = folder.path() + "/stderr";
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), xtest::launchOn(server.display(), errors));
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s));
    std::this_thread::sleep_for(300ms);
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCornerAtItsSize()) << "the teapots never came to rest in the corner";
    ASSERT_TRUE(duel.fire("space", 1)) << "the right teapot's win message";
    Window box = x.windowsOf(game.pid(), kTitle).at(0);
    auto i3msg = [&](const std::string& command) {
        return std::system(("DISPLAY=" + server.display() + " i3-msg -q '" + command + "' >/dev/null 2>&1").c_str()) ==
               0;
    };
    ASSERT_TRUE(i3msg("[id=" + std::to_string(box) + "] move container to workspace 2"));
    ASSERT_TRUE(xtest::waitUntil([&] { return !x.isMapped(box); }, 5s)) << "the box's workspace is hidden";
    // i3 gives the keyboard to the main window; the game asks for it for the box.
    ASSERT_TRUE(i3msg("[id=" + std::to_string(*main) + "] focus"));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(game.running()) << xtest::readAll(errors);

    ASSERT_TRUE(i3msg("workspace 2"));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.isMapped(box); }, 5s)) << "the box is shown again";
    ASSERT_TRUE(i3msg("[id=" + std::to_string(box) + "] focus"));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == box; }, 5s)) << "the box has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Return");
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s)) << "Return closed it";
    ASSERT_TRUE(i3msg("workspace 1"));
    ASSERT_TRUE(i3msg("[id=" + std::to_string(*main) + "] focus"));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s)) << "the game has the keys";
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0) << xtest::readAll(errors);
    EXPECT_FALSE(saidAnXError(errors)) << xtest::readAll(errors);
}

}  // namespace
