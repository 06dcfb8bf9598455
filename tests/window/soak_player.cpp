// soak_player <pid> <seconds> <seed>: plays the running game with the given process id for a while
// with random input from both players, then closes every message and ends the game with Escape.
// The play mixes long holds of moving keys, both fire keys, turns that undo each other, and drives
// of both teapots into the same corner, where firing together gives hits whose messages stack;
// messages are dismissed at once or left open under further input. Prints what it saw.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/x11_client.h"
#include "views.h"
#include "playing.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the message boxes' caption

class Player {
public:
    Player(pid_t pid, unsigned seed) : pid_(pid), random_(seed) {}

    bool start() {
        auto w = x_.waitForWindow(pid_, kCaption, 120s);
        if (!w) return false;
        window_ = *w;
        xtest::waitUntil([&] { return x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, 20s);
        x_.activate(window_);
        std::this_thread::sleep_for(300ms);
        ticksPerSecond_ = playing::ticksPerSecond(x_, window_);
        if (ticksPerSecond_ < 1) ticksPerSecond_ = 1;
        // Both teapots turn to about 45 degrees, so that driving forward takes both into the
        // same corner; every later turn is undone by an equal turn back.
        hold("a Left", ticks(45));
        return true;
    }

    void play(Clock::time_point end) {
        while (Clock::now() < end && alive()) {
            noteBoxes();
            if (!boxes().empty()) {
                if (chance(0.6)) dismissTop();
                else randomHolds(end);  // the keys go to the box; it stays open a while
                continue;
            }
            x_.activate(window_);
            double pick = uniform(0, 1);
            if (pick < 0.45) randomHolds(end);
            else if (pick < 0.65) balancedTurn();
            else cornerShot(end);
        }
    }

    // Closes every open message, then ends the game with Escape on its window.
    void finish() {
        xtest::xdotool("keyup --delay 0 Up Down Left Right w a s d space shift");
        for (int tries = 0; tries < 50 && alive() && !boxes().empty(); ++tries) dismissTop();
        if (!alive()) return;
        x_.activate(window_);
        std::this_thread::sleep_for(300ms);
        xtest::xdotool("key Escape");
    }

    void report() const {
        std::printf("soak_player: %.0f ticks/s at the start, %zu messages seen, at most %zu open at once, "
                    "%d corner shots, %d holds, %d dismissed\n",
                    ticksPerSecond_, seen_.size(), mostOpen_, cornerShots_, holds_, dismissed_);
    }

private:
    bool alive() const { return ::kill(pid_, 0) == 0; }
    std::vector<Window> boxes() const { return x_.windowsOf(pid_, kTitle); }
    void noteBoxes() {
        std::vector<Window> open = boxes();
        seen_.insert(open.begin(), open.end());
        mostOpen_ = std::max(mostOpen_, open.size());
    }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    std::chrono::milliseconds ticks(double count) const {
        return std::chrono::milliseconds(static_cast<long>(1000.0 * count / ticksPerSecond_));
    }

    // Holds keys for a while, watching for messages meanwhile.
    void hold(const std::string& keys, std::chrono::milliseconds time) {
        ++holds_;
        xtest::xdotool("keydown --delay 0 " + keys);
        auto end = Clock::now() + time;
        while (Clock::now() < end && alive()) {
            noteBoxes();
            std::this_thread::sleep_for(100ms);
        }
        xtest::xdotool("keyup --delay 0 " + keys);
    }

    // A few holds of random sets of moving and fire keys of both players, short and long.
    void randomHolds(Clock::time_point end) {
        static const std::vector<std::string> keys = {"Up", "Down", "space", "w", "s", "shift"};
        int count = 1 + static_cast<int>(uniform(0, 4));
        for (int i = 0; i < count && Clock::now() < end; ++i) {
            std::string held;
            for (const std::string& key : keys)
                if (chance(0.35)) held += key + " ";
            if (held.empty()) held = chance(0.5) ? "space shift" : "Up w";
            hold(held, std::chrono::milliseconds(static_cast<long>(uniform(0.1, chance(0.3) ? 6 : 1.5) * 1000)));
        }
    }

    // Both turn one way and then as long the other way.
    void balancedTurn() {
        auto time = ticks(uniform(5, 60));
        bool leftFirst = chance(0.5);
        hold(leftFirst ? "a Left" : "d Right", time);
        hold(leftFirst ? "d Right" : "a Left", time);
    }

    // Both drive forward until the picture stands still (both teapots held in the same corner), then
    // both fire in the same tick: the keys go down while the game is stopped.
    void cornerShot(Clock::time_point end) {
        ++cornerShots_;
        xtest::xdotool("keydown --delay 0 w Up");
        xtest::Image before = x_.capture(window_);
        int stillFor = 0;
        xtest::waitUntil(
            [&] {
                noteBoxes();
                if (!boxes().empty() || Clock::now() > end || !alive()) return true;
                xtest::Image now = x_.capture(window_);
                stillFor = views::differing(before, now, {0, 0, now.width, now.height}) == 0 ? stillFor + 1 : 0;
                before = std::move(now);
                return stillFor >= 3;
            },
            90s, 150ms);
        xtest::xdotool("keyup --delay 0 w Up");
        if (!boxes().empty() || !alive() || Clock::now() > end) return;
        ::kill(pid_, SIGSTOP);
        xtest::xdotool("keydown --delay 0 space shift");
        ::kill(pid_, SIGCONT);
        xtest::waitUntil([&] { noteBoxes(); return boxes().size() >= 2 || !alive(); }, 10s, 100ms);
        xtest::xdotool("keyup --delay 0 space shift");
    }

    // The newest message takes the keyboard; Enter closes it.
    void dismissTop() {
        std::vector<Window> open = boxes();
        if (open.empty()) return;
        x_.activate(open.back());
        xtest::xdotool("key Return");
        xtest::waitUntil([&] { return boxes().size() < open.size() || !alive(); }, 5s);
        ++dismissed_;
    }

    xtest::Client x_;
    pid_t pid_;
    std::mt19937 random_;
    Window window_ = 0;
    double ticksPerSecond_ = 0;
    std::set<Window> seen_;
    std::size_t mostOpen_ = 0;
    int cornerShots_ = 0, holds_ = 0, dismissed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: soak_player <pid> <seconds> <seed>\n");
        return 2;
    }
    pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
    auto end = Clock::now() + std::chrono::seconds(std::atol(argv[2]));
    Player player(pid, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    if (!player.start()) {
        std::fprintf(stderr, "soak_player: the game's window did not appear\n");
        return 1;
    }
    player.play(end);
    player.finish();
    player.report();
    return 0;
}
