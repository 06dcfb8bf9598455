/*
 * Starts Xorg with a configuration written to a temporary folder, reads the display number it
 * picks from a pipe, then starts openbox on it and polls until a manager has announced itself. The
 * constructor does all of this and blocks meanwhile; ok_ turns true only at its last step. Where
 * the server or openbox does not come up, whyNot_ holds a message for the test to show. Monitor
 * layouts are changed afterwards through the xrandr command.
 */
#include "support/xorg_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace xtest {

namespace {

// Modes of the monitors' sizes the tests use, beside the driver's own list; the screen may grow to
// 4096 x 2048.
constexpr const char* kConfig = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
    Modes "1024x768"
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
)";

// Opens a connection of its own for each try and closes it again. The property alone is proof
// enough here, since the server is fresh and no earlier manager can have left it behind.
bool windowManagerRuns(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, 0, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (data) XFree(data);
    XCloseDisplay(display);
    return count == 1;
}

}  // namespace

DummyXorg::DummyXorg() {
    std::string config = folder_.path() + "/xorg.conf", log = folder_.path() + "/xorg.log";
    std::string noMoreConfig = folder_.path() + "/xorg.conf.d";  // empty: the system's snippets are not read
    std::ofstream(config) << kConfig;
    mkdir(noMoreConfig.c_str(), 0755);
    int ready[2];
    // Without a pipe nothing is started, and ok_ keeps its initial false.
    if (pipe(ready) != 0) return;
    // No input devices, no listening beyond the local socket: a server beside any other.
    server_ = spawnChild({"Xorg", "-config", config, "-configdir", noMoreConfig, "-logfile", log, "-noreset", "-nolisten",
                     "tcp", "-displayfd", std::to_string(ready[1]), "+extension", "GLX", "+extension", "DAMAGE"},
                    "", ready[1]);
    // Only the server should hold the write end now, so that its exit ends the read below.
    close(ready[1]);
    std::string number;
    // Up to 20 seconds for each byte; the newline ends the number.
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // Reached when the server exited and when it stayed silent; server_ keeps its pid, so the
    // destructor deals with either.
    if (number.empty()) {
        // Its errors are the lines of its log marked (EE).
        std::ifstream in(log);
        std::string errors;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("(EE)", 0) == 0 && line.size() > 5) errors += " " + line.substr(5);
        if (errors.empty()) errors = " it left no errors in a log (xserver-xorg-core and xserver-xorg-video-dummy)";
        whyNot_ = "Xorg with the dummy driver did not start (it may need root):" + errors;
        return;
    }
    display_ = ":" + number;
    // No --replace is needed, as nothing manages this new screen yet.
    windowManager_ = spawnChild({"openbox", "--sm-disable"}, display_, -1);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop stores each answer in ok_, so the last one stands, whether openbox came up or the
    // 10 seconds ran out.
    while (!(ok_ = windowManagerRuns(display_)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ok_) whyNot_ = "openbox did not start on Xorg";
}

DummyXorg::~DummyXorg() {
    // The manager is stopped before the server it is connected to. The member folder_ is destroyed
    // only after this body, so the configuration and the log outlast the server.
    stopChild(windowManager_);
    stopChild(server_);
}

// The arguments go through a shell with the output discarded: "--output DUMMY1 --right-of DUMMY0"
// runs as "DISPLAY=:3 xrandr --output DUMMY1 --right-of DUMMY0" on display ":3".
bool DummyXorg::xrandr(const std::string& arguments) const {
    return std::system(("DISPLAY=" + display_ + " xrandr " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace xtest
