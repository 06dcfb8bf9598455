// The keyboard of other programs after a change of window manager: the game takes the focus back
// for its own windows only where no window has it or one of its windows had it before the change,
// never from another program that the player has chosen. On X servers of the test's own.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

// Another program's window: xlogo, found by its name among the managed windows.
std::optional<Window> xlogoWindow(const xtest::Client& x) {
    std::optional<Window> found;
    xtest::waitUntil([&] {
        for (unsigned long w : x.cardinals(x.root(), "_NET_CLIENT_LIST")) {
            char* name = nullptr;
            if (XFetchName(x.display(), w, &name) && name && std::string(name) == "xlogo" && x.isMapped(w)) found = w;
            if (name) XFree(name);
        }
        return found.has_value();
    });
    return found;
}

// Activates a window through the window manager, as a click on it or the task bar does, and waits
// until it has the keyboard.
bool activate(const xtest::Client& x, Window w) {
    x.xdotool("windowactivate " + std::to_string(w));
    return xtest::waitUntil([&] { return x.inputFocus() == w; }, 5s);
}

// The game and xlogo on an X server of their own with openbox.
class GameAndAnotherProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        launch_.environment = {{"DISPLAY", server_.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt}};
        game_.emplace(QUORRIN_GAME, QUORRIN_GAME_DIR, launch_);
        auto main = x_.waitForWindow(game_->pid(), kCaption);
        ASSERT_TRUE(main);
        main_ = *main;
        ASSERT_TRUE(xtest::waitUntil([&] { return x_.inputFocus() == main_; }, 5s)) << "the game starts with the keys";
        other_.emplace("/usr/bin/xlogo", "/", launch_);
        auto xlogo = xlogoWindow(x_);
        ASSERT_TRUE(xlogo) << "xlogo's window";
        xlogo_ = *xlogo;
    }
    void TearDown() override {
        if (!game_ || !main_) return;
        ASSERT_TRUE(activate(x_, main_)) << "the game activated";
        x_.xdotool("key Escape");
        EXPECT_EQ(game_->waitForExit(10s), 0);
    }
    // Watches the keyboard focus for longer than the game would keep it after a change of window
    // manager (1.5 s); whether the game's window never had it.
    bool gameNeverTakesTheKeyboard() {
        const auto end = std::chrono::steady_clock::now() + 2500ms;
        while (std::chrono::steady_clock::now() < end) {
            if (x_.inputFocus() == main_) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    xtest::XServer server_{[] {
        xtest::XServerOptions options;
        options.screen = "800x600x24";
        return options;
    }()};
    xtest::Client x_{server_.display()};
    xtest::LaunchOptions launch_;
    std::optional<xtest::GameProcess> game_, other_;
    Window main_ = 0, xlogo_ = 0;
};

// The player works in another program while the game runs; another window manager takes over, and
// the player activates that program again at once, 0.4 s later: it keeps the keyboard.
TEST_F(GameAndAnotherProgram, AnotherProgramActivatedAfterAChangeOfWindowManagerKeepsTheKeyboard) {
    ASSERT_TRUE(activate(x_, xlogo_)) << "xlogo has the keys";
    std::this_thread::sleep_for(2s);  // long settled under the first window manager
    ASSERT_TRUE(server_.replaceWindowManager());
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(activate(x_, xlogo_)) << "xlogo activated again";
    EXPECT_TRUE(gameNeverTakesTheKeyboard()) << "the game took the keyboard from xlogo";
    EXPECT_EQ(x_.inputFocus(), xlogo_);
}

struct WindowManagerChange {
    const char* name;
    bool replaced;  // false: it dies and none follows
};
void PrintTo(const WindowManagerChange& c, std::ostream* out) { *out << c.name; }

class GameHadTheKeyboard : public GameAndAnotherProgram, public ::testing::WithParamInterface<WindowManagerChange> {};

// The game has the keyboard when the window manager dies or another one takes over, and then a
// window manager's own choice gives the focus to another program's window (here set straight
// away, as a window manager sets it): the game takes the keyboard back.
TEST_P(GameHadTheKeyboard, AndGetsItBackAfterAChangeOfWindowManager) {
    ASSERT_TRUE(activate(x_, main_)) << "the game has the keys";
    std::this_thread::sleep_for(2s);  // long settled under the first window manager
    if (GetParam().replaced)
        ASSERT_TRUE(server_.replaceWindowManager());
    else
        server_.killWindowManager();
    // The old window manager leaves the focus to none, and the game takes it; a new one has put the
    // game's window into a frame of its own.
    ASSERT_TRUE(xtest::waitUntil([&] { return x_.inputFocus() == main_; }, 5s)) << "the game has the keys again";
    ASSERT_TRUE(xtest::waitUntil([&] { return !x_.windowsOf(game_->pid(), kCaption).empty(); }, 5s));
    XSetInputFocus(x_.display(), xlogo_, RevertToPointerRoot, CurrentTime);
    XSync(x_.display(), 0);
    EXPECT_TRUE(xtest::waitUntil([&] { return x_.inputFocus() == main_; }, 5s)) << "the game took the keys back";
}

INSTANTIATE_TEST_SUITE_P(Changes, GameHadTheKeyboard,
                         ::testing::Values(WindowManagerChange{"Dies", false}, WindowManagerChange{"Replaced", true}),
                         [](const ::testing::TestParamInfo<WindowManagerChange>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
