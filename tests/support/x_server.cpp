/*
 * Starts Xvfb on a display number the server picks itself, optionally puts openbox on it, and ends
 * both as child processes. The number comes back through a pipe and becomes the display name the
 * window manager is started on. The first window manager and later ones take the same replacement
 * path, which polls a property of the root window until a new one has announced itself.
 */
#include "x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace xtest {

namespace {

// Only the property's presence counts here. It can outlive a killed window manager, so
// replaceWindowManager also compares its value.
bool windowManagerReady(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, 0, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (data) XFree(data);
    return count == 1;
}

}  // namespace

XServer::XServer(const XServerOptions& options) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // -noreset: a server resets when its last client leaves, closing the connections being opened
    // then, such as a window manager's that a short-lived check of the server races.
    std::vector<std::string> args = {"Xvfb",  "-displayfd", std::to_string(ready[1]), "-noreset", "-screen", "0",
                                     options.screen, "-nolisten", "tcp", "+extension", "DAMAGE"};
    if (!options.secondScreen.empty()) args.insert(args.end(), {"-screen", "1", options.secondScreen});
    if (!options.glx) args.insert(args.end(), {"-extension", "GLX"});
    server_ = spawnChild(args, "", ready[1]);
    // With this copy of the write end closed, a server that dies early gives end of file instead
    // of a full wait.
    close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    // Each byte gets up to 10 s; "3" and a newline make the display ":3".
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    if (!options.windowManager) {
        ok_ = true;
        return;
    }
    ok_ = replaceWindowManager();
}

void XServer::killWindowManager() {
    // A pid of -1 would make kill signal every process it may.
    if (windowManager_ <= 0) return;
    kill(windowManager_, SIGKILL);
    waitpid(windowManager_, nullptr, 0);
    // A reaped pid may be reused, so it must not reach the destructor or a later replacement.
    windowManager_ = -1;
}

bool XServer::replaceWindowManager() {
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) return false;
    // The check window of the one that runs now, if any: the new one names another.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    auto checkWindow = [&]() -> unsigned long {
        Atom type;
        int format;
        unsigned long count = 0, after, window = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, 0, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        // Xlib returns 32-bit format items as longs, whatever their size.
        if (data && count == 1) window = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return window;
    };
    // Must be read before the spawn, or it could already name the new window manager.
    unsigned long before = checkWindow();
    pid_t old = windowManager_;
    windowManager_ = spawnChild({"openbox", "--sm-disable", "--replace"}, display_);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    // A removed property reads as 0, which may also differ from `before`, so both conditions are
    // needed.
    while (!(ready = windowManagerReady(display) && checkWindow() != before) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(display);
    if (old > 0) {  // the one replaced ends by itself
        auto given = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool ended = false;
        while (!(ended = waitpid(old, nullptr, WNOHANG) == old) && std::chrono::steady_clock::now() < given)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!ended) stopChild(old);
    }
    return ready;
}

XServer::~XServer() {
    // The window manager goes first, being a client of the server.
    stopChild(windowManager_);
    stopChild(server_);
}

std::string unservedDisplay() {
    // With only /tmp/.X600-lock present, the result is ":601".
    for (int n = 600;; ++n) {
        std::string s = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + s) && !std::filesystem::exists("/tmp/.X" + s + "-lock"))
            return ":" + s;
    }
}

}  // namespace xtest
