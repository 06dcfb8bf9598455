// The game under twm, a window manager that frames windows but announces none of the extended
// window-manager hints (no check window, no maximising, no frame extents): the window, which then
// takes the screen itself, fits the screen with its frame.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

// twm on the display, for the test's length.
class Twm {
public:
    explicit Twm(const std::string& display) {
        pid_ = fork();
        if (pid_ != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DISPLAY", display.c_str(), 1);
        execlp("twm", "twm", static_cast<char*>(nullptr));
        _exit(127);
    }
    ~Twm() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// Whether a window manager has taken the screen (it redirects the root's children).
bool windowManagerRuns(const xtest::Client& x) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x.display(), x.root(), &attributes) &&
           (attributes.all_event_masks & SubstructureRedirectMask);
}

// The process's mapped window of that title, wherever the window manager put it in the tree.
std::optional<Window> findWindow(const xtest::Client& x, Window under, pid_t pid, const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (!XQueryTree(x.display(), under, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        auto pids = x.cardinals(children[i], "_NET_WM_PID");
        if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid && x.title(children[i]) == title &&
            x.isMapped(children[i]))
            found = children[i];
        else
            found = findWindow(x, children[i], pid, title);
    }
    if (children) XFree(children);
    return found;
}

// The window with the frame round it: its top-level ancestor, border included, on the screen.
xtest::Rect framedRect(const xtest::Client& x, Window w) {
    Window root, parent = 0, *children = nullptr;
    unsigned count = 0;
    while (XQueryTree(x.display(), w, &root, &parent, &children, &count) && parent != root) {
        if (children) XFree(children);
        children = nullptr;
        w = parent;
    }
    if (children) XFree(children);
    Window ignored;
    int px, py;
    unsigned width, height, border, depth;
    XGetGeometry(x.display(), w, &ignored, &px, &py, &width, &height, &border, &depth);
    return {px, py, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}

TEST(UnannouncedWindowManager, TheMaximisedWindowFitsTheScreenWithItsFrame) {
    xtest::XServerOptions options;
    options.screen = "1024x768x24";
    options.windowManager = false;
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    Twm twm(server.display());
    ASSERT_TRUE(xtest::waitUntil([&] { return windowManagerRuns(x); })) << "twm runs";
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    std::optional<Window> main;
    ASSERT_TRUE(xtest::waitUntil([&] { return (main = findWindow(x, x.root(), game.pid(), kCaption)).has_value(); }));
    const xtest::Rect screen = x.screen();
    EXPECT_TRUE(xtest::waitUntil([&] { return framedRect(x, *main) == screen; }, 5s))
        << "framed " << framedRect(x, *main).x << ", " << framedRect(x, *main).y << ", "
        << framedRect(x, *main).width << " x " << framedRect(x, *main).height << " on " << screen.width << " x "
        << screen.height;
    xtest::Rect client = x.clientRect(*main);
    EXPECT_GT(client.height, screen.height - 60) << "the frame's title bar alone is taken off";
    EXPECT_TRUE(game.running());
}

}  // namespace
