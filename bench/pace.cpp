// Measures the real game from outside its process: starts it in its maximised window, watches its
// buffer swaps with the X DAMAGE extension and reads its processor time from /proc.
//
//   quorrin_pace turning [seconds]    both players hold a turn key, so that every tick changes both
//                                     views: the tick intervals' median and 99th percentile, the
//                                     ticks per second and the processor time per tick
//   quorrin_pace idle [seconds] [how] nothing held and nothing in flight: the processor time, with
//                                     the window as it is ("shown"), under a win message ("box"),
//                                     minimised ("minimised") or wholly covered ("covered")
//
// QUORRIN_PACE_GAME names another build's game to measure (its executable, run from its own folder,
// where its textures lie); by default it is this build's.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/x11_client.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the win message's caption

int turning(xtest::Client& x, xtest::GameProcess& game, Window window, int seconds) {
    xtest::Rect client = x.clientRect(window);
    // The right player turns left with the arrow key, the left player with A.
    xtest::xdotool("keydown --delay 0 Left a");
    std::this_thread::sleep_for(300ms);
    auto cpuBefore = game.cpuTime();
    auto start = steady_clock::now();
    std::vector<steady_clock::time_point> swaps = xtest::SwapWatcher(x, window).watch(seconds * 1000ms);
    double elapsed = duration<double>(steady_clock::now() - start).count();
    auto cpu = game.cpuTime() - cpuBefore;
    xtest::xdotool("keyup --delay 0 Left a");
    if (swaps.size() < 3) {
        std::fprintf(stderr, "too few swaps seen (%zu)\n", swaps.size());
        return 1;
    }

    std::vector<double> intervals;
    for (std::size_t i = 1; i < swaps.size(); ++i)
        intervals.push_back(duration<double, std::milli>(swaps[i] - swaps[i - 1]).count());
    std::sort(intervals.begin(), intervals.end());
    auto percentile = [&](double p) { return intervals[static_cast<std::size_t>(p * (intervals.size() - 1))]; };

    std::printf("window %d x %d (client), both players turning, %d s watched\n", client.width, client.height,
                seconds);
    std::printf("ticks per second  %.2f\n", swaps.size() / elapsed);
    std::printf("interval median   %.2f ms\n", percentile(0.5));
    std::printf("interval p99      %.2f ms\n", percentile(0.99));
    std::printf("interval max      %.2f ms\n", intervals.back());
    std::printf("cpu per tick      %.2f ms (all threads)\n", static_cast<double>(cpu.count()) / swaps.size());
    std::printf("cpu load          %.0f %% of one core\n", 100.0 * cpu.count() / 1000.0 / elapsed);
    return 0;
}

// Holds keys until the picture stops changing: both teapots pushed into the same corner.
bool holdUntilStill(xtest::Client& x, Window window, const std::string& keys) {
    xtest::xdotool("keydown --delay 0 " + keys);
    xtest::Image before = x.capture(window);
    int stillFor = 0;
    bool still = xtest::waitUntil(
        [&] {
            xtest::Image now = x.capture(window);
            stillFor = now.pixels == before.pixels ? stillFor + 1 : 0;
            before = std::move(now);
            return stillFor >= 3;
        },
        120s, 150ms);
    xtest::xdotool("keyup --delay 0 " + keys);
    return still;
}

// Drives both teapots into the far corner, where the clamp puts them on the same spot, and lets the
// right one fire: its ball hits at once, and the win message stays open with nothing in flight.
bool openWinMessage(xtest::Client& x, xtest::GameProcess& game, Window window) {
    xtest::xdotool("keydown --delay 0 a Left");
    std::this_thread::sleep_for(600ms);  // some forty degrees or more at any pace
    xtest::xdotool("keyup --delay 0 a Left");
    if (!holdUntilStill(x, window, "w Up")) return false;
    xtest::xdotool("keydown space");
    bool opened = xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == 1; }, 10s);
    xtest::xdotool("keyup space");
    return opened;
}

int idle(xtest::Client& x, xtest::GameProcess& game, Window window, int seconds, const std::string& how) {
    Window cover = 0;
    if (how == "box") {
        if (!openWinMessage(x, game, window)) {
            std::fprintf(stderr, "no win message came up\n");
            return 1;
        }
    } else if (how == "minimised") {
        xtest::xdotool("windowminimize --sync " + std::to_string(window));
    } else if (how == "covered") {
        xtest::Rect screen = x.screen();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = 1;
        attributes.background_pixel = 0x808080;
        cover = XCreateWindow(x.display(), x.root(), 0, 0, static_cast<unsigned>(screen.width),
                              static_cast<unsigned>(screen.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(x.display(), cover);
        XSync(x.display(), 0);
    } else if (how != "shown") {
        std::fprintf(stderr, "unknown idle case %s\n", how.c_str());
        return 2;
    }
    std::this_thread::sleep_for(1s);  // past what the change itself draws

    auto cpuBefore = game.cpuTime();
    auto start = steady_clock::now();
    std::size_t swaps = xtest::SwapWatcher(x, window).watch(seconds * 1000ms).size();
    double elapsed = duration<double>(steady_clock::now() - start).count();
    auto cpu = game.cpuTime() - cpuBefore;
    if (cover) XDestroyWindow(x.display(), cover);
    if (!game.running()) {
        std::fprintf(stderr, "the game ended\n");
        return 1;
    }
    std::printf("idle, window %s, %d s watched: cpu load %.2f %% of one core, %zu swaps seen\n", how.c_str(),
                seconds, 100.0 * static_cast<double>(cpu.count()) / 1000.0 / elapsed, swaps);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "turning";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : (mode == "idle" ? 10 : 20);
    xtest::Client x;
    const char* other = std::getenv("QUORRIN_PACE_GAME");
    const std::string executable = other && *other ? other : QUORRIN_GAME;
    const std::string folder =
        other && *other ? std::filesystem::path(executable).parent_path().string() : std::string(QUORRIN_GAME_DIR);
    xtest::GameProcess game(executable, folder);
    auto window = x.waitForWindow(game.pid(), kCaption);
    if (!window) {
        std::fprintf(stderr, "the game's window did not appear\n");
        return 1;
    }
    std::this_thread::sleep_for(1s);  // past the launch and the first maximised frames
    x.activate(*window);
    if (mode == "turning") return turning(x, game, *window, seconds);
    if (mode == "idle") return idle(x, game, *window, seconds, argc > 3 ? argv[3] : "shown");
    std::fprintf(stderr, "usage: %s turning|idle [seconds] [shown|box|minimised|covered]\n", argv[0]);
    return 2;
}
