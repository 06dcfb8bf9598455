#pragma once
// The real game started as a child process, as a player would start it.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xtest {

// How a launch differs from the test's own environment.
struct LaunchOptions {
    // Variables set (a value) or removed (nothing) for the game.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // Where the game's standard error goes; empty: the test's own.
    std::string stderrPath;
    // Standard descriptors (0, 1, 2) closed when the game starts, as a shell's `2>&-` does.
    std::vector<int> closedDescriptors;
    // The standard error a pipe whose reading end is closed, as in `game 2>&1 | true`.
    bool stderrToDeadPipe = false;
    // A limit on the game's address space in kB, as `ulimit -v` sets; none when not given.
    std::optional<long> addressSpaceKb;
    // The processors the game may run on, as `taskset -c` sets them; any when empty.
    std::vector<int> processors;
};

class GameProcess {
public:
    // Starts `executable` with `workingDirectory` as its current folder.
    GameProcess(const std::string& executable, const std::string& workingDirectory,
                const LaunchOptions& options = {});
    ~GameProcess();  // kills it if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code once it has ended by itself within the timeout; nothing if it still runs or
    // was ended by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Stops and continues the process (SIGSTOP, SIGCONT). While it is stopped, input for it waits in
    // its queue, so everything sent meanwhile reaches it together.
    void suspend();
    void resume();
    // Stops the game where its main thread waits for the window system's next event or the timer,
    // between ticks, never inside one; false if it was never caught there within a minute.
    bool suspendBetweenTicks();

    // Processor time used so far (user + system), from /proc.
    std::chrono::milliseconds cpuTime() const;
    // A field of /proc/PID/status given in kB, such as "VmHWM" (peak resident memory) or "VmRSS";
    // nothing once the process has gone.
    std::optional<long> statusKb(const std::string& field) const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A new empty folder under the system's temporary folder, removed with its contents at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace xtest
