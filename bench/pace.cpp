// Measures the game's pace from outside its process: starts the real game in its maximised window,
// watches its buffer swaps for a while with the X DAMAGE extension and reads its processor time
// from /proc, then prints the tick intervals' median and 99th percentile, the ticks per second and
// the processor time per tick.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/x11_client.h"

int main(int argc, char** argv) {
    using namespace std::chrono;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    xtest::Client x;
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR);
    auto window = x.waitForWindow(game.pid(), "Quorrin V0.2b");
    if (!window) {
        std::fprintf(stderr, "the game's window did not appear\n");
        return 1;
    }
    std::this_thread::sleep_for(1s);  // past the launch and the first maximised frames
    xtest::Rect client = x.clientRect(*window);

    auto cpuBefore = game.cpuTime();
    auto start = steady_clock::now();
    std::vector<steady_clock::time_point> swaps = xtest::SwapWatcher(x, *window).watch(seconds * 1000ms);
    double elapsed = duration<double>(steady_clock::now() - start).count();
    auto cpu = game.cpuTime() - cpuBefore;
    if (swaps.size() < 3) {
        std::fprintf(stderr, "too few swaps seen (%zu)\n", swaps.size());
        return 1;
    }

    std::vector<double> intervals;
    for (std::size_t i = 1; i < swaps.size(); ++i)
        intervals.push_back(duration<double, std::milli>(swaps[i] - swaps[i - 1]).count());
    std::sort(intervals.begin(), intervals.end());
    auto percentile = [&](double p) { return intervals[static_cast<std::size_t>(p * (intervals.size() - 1))]; };

    std::printf("window %d x %d (client), %d s watched\n", client.width, client.height, seconds);
    std::printf("ticks per second  %.2f\n", swaps.size() / elapsed);
    std::printf("interval median   %.2f ms\n", percentile(0.5));
    std::printf("interval p99      %.2f ms\n", percentile(0.99));
    std::printf("interval max      %.2f ms\n", intervals.back());
    std::printf("cpu per tick      %.2f ms (all threads)\n", static_cast<double>(cpu.count()) / swaps.size());
    std::printf("cpu load          %.0f %% of one core\n", 100.0 * cpu.count() / 1000.0 / elapsed);
    return 0;
}
