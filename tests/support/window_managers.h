#pragma once
// Window managers other than the X servers' own openbox (x_server.h), started on a display of a
// test's own: twm, which frames windows but announces nothing (no check window, no maximising), and
// i3, which tiles them and hides a workspace by unmapping its frames.
#include <sys/types.h>

#include <string>

#include "support/game_process.h"

namespace xtest {

enum class WindowManagerKind { kTwm, kI3 };

class WindowManager {
public:
    // Starts it on the display; ok() once it has taken the screen (redirects the root's children).
    WindowManager(WindowManagerKind kind, const std::string& display);
    ~WindowManager();  // ends it if it still runs
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return ok_; }
    // Ends it as `kill` does (SIGTERM), and waits until it has left the screen.
    void end();
    // Whether the program is installed (i3 is a package of its own, i3-wm).
    static bool installed(WindowManagerKind kind);

private:
    std::string display_;
    TempDir config_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

// Whether a window manager has taken the screen of `display`: one client redirects the root's children.
bool windowManagerRuns(const std::string& display);

}  // namespace xtest
