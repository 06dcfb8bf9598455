#pragma once
// A Wayland desktop of a test's own, with no X server: Debian's sway on its headless backend,
// started by the test and taken down at destruction. sway refuses to run as root: a root test
// runs it as the unprivileged user "nobody", in a runtime folder of its own that only that user
// (and root) can enter. Keys are typed with wtype (the virtual-keyboard protocol), the screen is
// read with grim, the windows are found and driven with swaymsg.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/game_process.h"
#include "support/picture.h"

namespace wtest {

using Rect = picture::Rect;
using Image = picture::Image;

// A top-level window as the compositor has it.
struct Window {
    std::string title;
    bool floating = false;  // over the tiled windows, as dialogs are
    bool focused = false;   // it has the keyboard
    Rect client;            // its client area on the screen
};

class WaylandDesktop {
public:
    WaylandDesktop();
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Empty once the compositor runs; otherwise why it could not be started.
    const std::string& failure() const { return failure_; }

    // The variables that put a program on this desktop: its runtime folder and socket, and no
    // X display.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment() const;

    // Starts the game in `folder` on this desktop, `extra` variables added.
    xtest::LaunchOptions launchOptions(
        std::vector<std::pair<std::string, std::optional<std::string>>> extra = {}) const;

    // The top-level windows of a process, tiled first, each kind in the compositor's order.
    std::vector<Window> windowsOf(pid_t pid) const;
    // Waits until the process has a window of that title; nothing if none came within the timeout.
    std::optional<Window> waitForWindow(pid_t pid, const std::string& title,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // A part of the screen as it shows now.
    Image capture(const Rect& area) const;

    // Runs wtype with these arguments (its key presses go to the window with the keyboard) and
    // waits for it to end; true on success.
    bool type(const std::string& arguments) const;
    // Runs wtype in the background, for keys held while the test looks at the screen.
    class Typing {
    public:
        Typing(const WaylandDesktop& desktop, const std::string& arguments);
        ~Typing();  // waits for it to end
        // Ends it at once: the compositor lets go of the keys of a keyboard that goes away.
        void stop();
        // Waits until it sleeps (an -s step): what it typed before has reached the compositor.
        bool waitUntilSleeping() const;
        Typing(const Typing&) = delete;
        Typing& operator=(const Typing&) = delete;

    private:
        pid_t pid_ = -1;
    };

    // Runs a sway command (swaymsg); true when sway carried it out.
    bool command(const std::string& command) const;

    // Makes a keyboard with a key map the active one, before a program starts: the compositor has
    // no keyboard of its own here, only the virtual ones that each run of wtype makes and takes
    // away again, and a client that is given a keyboard without a key map cannot read it.
    void activateKeyboard();

private:
    std::string shell(const std::string& command) const;  // the command's standard output
    std::string prefix() const;                           // the variables for the tools

    std::string runtime_;  // XDG_RUNTIME_DIR
    std::string socket_;   // WAYLAND_DISPLAY
    std::string ipc_;      // SWAYSOCK
    pid_t compositor_ = -1;
    pid_t keyboard_ = -1;  // a wtype that sleeps, keeping one keyboard with a key map
    std::string failure_;
};

}  // namespace wtest
