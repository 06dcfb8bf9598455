#pragma once
// An X server of a test's own (Xvfb), started with chosen options, with or without a window manager
// (openbox), taken down at destruction.
#include <sys/types.h>

#include <string>

namespace xtest {

struct XServerOptions {
    std::string screen = "1280x720x24";
    bool glx = true;            // false: an X server without OpenGL
    bool windowManager = true;  // openbox
    std::string secondScreen;   // a second screen (:N.1) of that size; none when empty
};

class XServer {
public:
    explicit XServer(const XServerOptions& options = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // True once the server (and its window manager, when asked for) is ready.
    bool ok() const { return ok_; }
    // The value of DISPLAY for it, such as ":3".
    const std::string& display() const { return display_; }

    // Ends the window manager, as if it crashed (SIGKILL).
    void killWindowManager();
    // Starts a new window manager that takes over from the running one (`openbox --replace`), or
    // starts one where none runs; true once it has claimed the screen.
    bool replaceWindowManager();

private:
    pid_t server_ = -1, windowManager_ = -1;
    std::string display_;
    bool ok_ = false;
};

// A display name that no X server serves: no socket and no lock file for it.
std::string unservedDisplay();

}  // namespace xtest
