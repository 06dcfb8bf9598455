/*
 * Runs twm or i3 as a child process on a given display and judges by the root window's event masks
 * whether a window manager is in charge. The constructor waits up to 10 seconds for the screen to
 * be taken; end() stops and reaps the child, then waits as long for the screen to be free, so
 * another can start.
 */
#include "support/window_managers.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/child_process.h"
#include "support/x11_client.h"

namespace xtest {

bool windowManagerRuns(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    XWindowAttributes attributes;
    // X lets only one client at a time select SubstructureRedirect on a root, and all_event_masks
    // joins the selections of all clients, so the bit shows another program's hold.
    bool runs = XGetWindowAttributes(x, DefaultRootWindow(x), &attributes) &&
                (attributes.all_event_masks & SubstructureRedirectMask);
    XCloseDisplay(x);
    return runs;
}

bool WindowManager::installed(WindowManagerKind kind) {
    return std::system(kind == WindowManagerKind::kTwm ? "command -v twm >/dev/null 2>&1"
                                                       : "command -v i3 >/dev/null 2>&1") == 0;
}

WindowManager::WindowManager(WindowManagerKind kind, const std::string& display) : display_(display) {
    std::vector<std::string> args{"twm"};
    if (kind == WindowManagerKind::kI3) {
        // Its own settings, so that it asks nothing at its first start; no bar.
        std::string config = config_.path() + "/config";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // i3 is started.
        std::ofstream(config) << "# i3 config file (v4)\nfont pango:DejaVu Sans Mono 8\n";
        args = {"i3", "-c", config};
    }
    pid_ = spawnChild(args, display);
    ok_ = waitUntil([&] { return windowManagerRuns(display_); }, 10s);
}

void WindowManager::end() {
    // Makes a second call harmless, as when the destructor follows an explicit end(); kill with -1
    // would signal every process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    waitUntil([&] { return !windowManagerRuns(display_); }, 10s);
}

WindowManager::~WindowManager() { end(); }

}  // namespace xtest
