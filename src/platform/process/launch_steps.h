#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The launch, step by step, until the main window shows. A window that shows more than a second
// after the launch began is explained in one line: how long it took and which step took the most,
// with what that step does. Time in which a message box is open (a texture error at launch) is the
// player's, not the launch's, and is left out.
class LaunchSteps {
public:
    explicit LaunchSteps(std::function<std::int64_t()> nanosNow);
    // The step that begins now; it ends the one before.
    void begin(const char* what);
    // The first step, which began before anything was counted (the process's start).
    void beganAt(const char* what, std::int64_t nanos);
    // A box opens and closes; boxes may stack.
    void pause();
    void resume();
    // The main window is shown: the line, or "" when the launch took a second or less. Only the
    // first call answers; the launch is over after it.
    std::string end();

private:
    struct Step {
        const char* what;
        std::int64_t nanos;
    };
    void closeCurrent(std::int64_t now);

    std::function<std::int64_t()> now_;
    std::vector<Step> steps_;
    std::int64_t since_ = 0;  // where the current step's running time was last counted from
    int paused_ = 0;
    bool over_ = false;
};

// The program's own launch, on the monotonic clock, from the process's start (loading the
// program and its libraries is its first step); the end writes its line to stderr.
void beginLaunchStep(const char* what);
void pauseLaunch();
void resumeLaunch();
void endLaunch();

}  // namespace platform
