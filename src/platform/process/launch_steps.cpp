#include "platform/process/launch_steps.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/process/clock.h"
#include "platform/process/console.h"

namespace platform {

namespace {

constexpr std::int64_t kSlow = 1'000'000'000;  // a window later than this is explained

// What a slow step does, for the players' picture of why it took long.
const char* becauseOf(const std::string& what) {
    if (what == "setting up OpenGL")
        return " (loading Mesa's driver: over 100 MB with its LLVM library, read from disk when it is not "
               "already in memory, as on the first start after a restart)";
    if (what == "looking for joysticks") return " (SDL asks every input device of the system)";
    if (what == "starting the program")
        return " (loading its libraries, read from disk when they are not already in memory)";
    if (what == "connecting to the display") return " (the display server answered slowly)";
    if (what == "showing the window") return " (the window manager took the new window slowly)";
    return "";
}

std::string seconds(std::int64_t nanos) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(nanos) / 1e9);
    return text;
}

}  // namespace

LaunchSteps::LaunchSteps(std::function<std::int64_t()> nanosNow) : now_(std::move(nanosNow)) {}

void LaunchSteps::closeCurrent(std::int64_t now) {
    if (!steps_.empty() && paused_ == 0) steps_.back().nanos += now - since_;
    since_ = now;
}

void LaunchSteps::begin(const char* what) {
    if (over_) return;
    closeCurrent(now_());
    steps_.push_back({what, 0});
}

void LaunchSteps::beganAt(const char* what, std::int64_t nanos) {
    if (over_ || !steps_.empty()) return;
    steps_.push_back({what, 0});
    since_ = nanos;
}

void LaunchSteps::pause() {
    if (over_) return;
    if (paused_ == 0) closeCurrent(now_());
    ++paused_;
}

void LaunchSteps::resume() {
    if (over_ || paused_ == 0) return;
    if (--paused_ == 0) since_ = now_();
}

std::string LaunchSteps::end() {
    if (over_) return "";
    closeCurrent(now_());
    over_ = true;
    std::int64_t total = 0;
    const Step* longest = nullptr;
    for (const Step& step : steps_) {
        total += step.nanos;
        if (!longest || step.nanos > longest->nanos) longest = &step;
    }
    if (total <= kSlow || !longest) return "";
    return "slow start: the window took " + seconds(total) + " to open, " + seconds(longest->nanos) +
           " of it " + longest->what + becauseOf(longest->what) +
           (longest->nanos * 2 < total ? "; no step took most of it, as when the machine is busy" : "");
}

namespace {

// When the process started, on the monotonic clock: /proc gives it in clock ticks since the
// machine booted, the clock that CLOCK_BOOTTIME reads. Nothing when it cannot be read. That is the
// process's creation: a script that runs the game by exec after work of its own (the installed
// launcher does so at once) has that work counted too.
std::optional<std::int64_t> processStart() {
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) return std::nullopt;
    char text[1024];
    std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = 0;
    // Field 22; the name in field 2 may hold spaces and parentheses, so count from its last ')'.
    const char* field = std::strrchr(text, ')');
    unsigned long long ticks = 0;
    if (!field || std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                              &ticks) != 1)
        return std::nullopt;
    long perSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return std::nullopt;
    std::int64_t sinceBoot = std::int64_t{boot.tv_sec} * 1'000'000'000 + boot.tv_nsec;
    std::int64_t startedSinceBoot = static_cast<std::int64_t>(ticks) * (1'000'000'000 / perSecond);
    if (startedSinceBoot > sinceBoot) return std::nullopt;
    return monotonicNanos() - (sinceBoot - startedSinceBoot);
}

LaunchSteps& launch() {
    static LaunchSteps steps = [] {
        LaunchSteps made(monotonicNanos);
        if (auto start = processStart()) made.beganAt("starting the program", *start);
        return made;
    }();
    return steps;
}

}  // namespace

void beginLaunchStep(const char* what) { launch().begin(what); }
void pauseLaunch() { launch().pause(); }
void resumeLaunch() { launch().resume(); }
void endLaunch() {
    std::string line = launch().end();
    if (!line.empty()) printLine(line);
}

}  // namespace platform
