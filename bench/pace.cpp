// Measures the real game from outside its process: starts it in its maximised window, watches its
// buffer swaps with the X DAMAGE extension and reads its processor time from /proc.
//
//   quorrin_pace turning [seconds]    both players hold a turn key, so that every tick changes both
//                                     views: the tick intervals' median and 99th percentile, the
//                                     ticks per second and the processor time per tick
//   quorrin_pace idle [seconds] [how] nothing held, after a shot fired and let go (Left Shift tapped,
//                                     then 5 s): the processor time, with the window as it is
//                                     ("shown"), minimised ("minimised") or wholly covered
//                                     ("covered"), or under a win message ("box", its ball the shot)
//   quorrin_pace side-by-side ROUNDS SECONDS PROCESSORS SCREEN GAME_A GAME_B
//                                     two builds' games at once, each maximised on an X server of its
//                                     own (SCREEN, such as 2560x1440), both pinned to PROCESSORS (a
//                                     `taskset -c` list); spells of both players turning alternate
//                                     A, B, A, B, so that both see the same machine. Per spell and
//                                     game: frames a second, the 99th percentile of the intervals
//                                     between frames and the processor time a frame; then the
//                                     medians and the ratio B / A of the spells side by side. The X
//                                     servers and this program run on any processor.
//
// QUORRIN_PACE_PROFILE=FILE has "turning" record a time profile of the game while it watches
// (`perf record -e cpu-clock -g`, into FILE; tools/time-profile.sh reads it).
//
// QUORRIN_PACE_GAME names another build's game to measure (its executable, run from its own folder,
// where its textures lie); by default it is this build's. The render threads are Mesa's own choice
// unless LP_NUM_THREADS is set; each mode that plays says how many the game runs.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";  // the win message's caption

// The game's render threads: llvmpipe names each "llvmpipe-N".
int renderThreads(pid_t pid) {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.starts_with("llvmpipe-");
    }
    return count;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int turning(xtest::Client& x, xtest::GameProcess& game, Window window, int seconds) {
    xtest::Rect client = x.clientRect(window);
    std::printf("render threads    %d\n", renderThreads(game.pid()));
    // The right player turns left with the arrow key, the left player with A.
    xtest::xdotool("keydown --delay 0 Left a");
    std::this_thread::sleep_for(300ms);
    const char* profile = std::getenv("QUORRIN_PACE_PROFILE");
    pid_t perf = -1;
    if (profile && *profile)
        perf = xtest::spawnChild({"perf", "record", "-q", "-e", "cpu-clock", "-g", "-p", std::to_string(game.pid()),
                                  "-o", profile, "--", "sleep", std::to_string(seconds)},
                                 "");
    auto cpuBefore = game.cpuTime();
    auto start = steady_clock::now();
    std::vector<steady_clock::time_point> swaps = xtest::SwapWatcher(x, window).watch(seconds * 1000ms);
    double elapsed = duration<double>(steady_clock::now() - start).count();
    auto cpu = game.cpuTime() - cpuBefore;
    if (perf > 0) waitpid(perf, nullptr, 0);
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

// The main thread's voluntary context switches so far: its wake-ups from waiting.
long wakeUps(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:")) return std::atol(line.c_str() + line.find(':') + 1);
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
    if (how != "box") {
        // A game that has never fired is not the idle game a player leaves: the left player's
        // shot, let go, and its ball's first seconds of flight.
        xtest::xdotool("keydown --delay 0 Shift_L");
        std::this_thread::sleep_for(100ms);
        xtest::xdotool("keyup --delay 0 Shift_L");
        std::this_thread::sleep_for(5s);
    }

    auto cpuBefore = game.cpuTime();
    const long wakeUpsBefore = wakeUps(game.pid());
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
    std::printf("idle wake-ups     %.1f a second\n",
                static_cast<double>(wakeUps(game.pid()) - wakeUpsBefore) / elapsed);
    return 0;
}

// "0-3" or "0,1" as `taskset -c` reads them.
std::vector<int> processorList(const std::string& list) {
    std::vector<int> processors;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        const int first = std::atoi(part.c_str());
        const int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
        for (int p = first; p <= last; ++p) processors.push_back(p);
    }
    return processors;
}

// One build's game, maximised on an X server of its own, pinned to the processors.
struct Player {
    std::unique_ptr<xtest::XServer> server;
    std::unique_ptr<xtest::Client> x;
    std::unique_ptr<xtest::GameProcess> game;
    Window window = 0;
};

bool startPlayer(Player& p, const std::string& executable, const std::string& screen,
                 const std::vector<int>& processors) {
    xtest::XServerOptions serverOptions;
    serverOptions.screen = screen + "x24";
    p.server = std::make_unique<xtest::XServer>(serverOptions);
    if (!p.server->ok()) return false;
    p.x = std::make_unique<xtest::Client>(p.server->display());
    xtest::LaunchOptions options;
    options.environment.push_back({"DISPLAY", p.server->display()});
    options.processors = processors;
    p.game = std::make_unique<xtest::GameProcess>(
        executable, std::filesystem::path(executable).parent_path().string(), options);
    auto window = p.x->waitForWindow(p.game->pid(), kCaption);
    if (!window) return false;
    p.window = *window;
    return true;
}

struct Spell {
    double rate = 0, p99 = 0, cpuPerFrame = 0;
};

// Both players turning for `seconds`: the frames a second between the first frame seen and the
// last, the 99th percentile of the intervals, the processor time a frame.
Spell playSpell(Player& p, int seconds) {
    p.x->xdotool("keydown --delay 0 Left a");
    std::this_thread::sleep_for(300ms);
    const auto cpuBefore = p.game->cpuTime();
    const std::vector<steady_clock::time_point> swaps = xtest::SwapWatcher(*p.x, p.window).watch(seconds * 1000ms);
    const auto cpu = p.game->cpuTime() - cpuBefore;
    p.x->xdotool("keyup --delay 0 Left a");
    std::this_thread::sleep_for(300ms);
    Spell spell;
    if (swaps.size() < 3) return spell;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < swaps.size(); ++i)
        intervals.push_back(duration<double, std::milli>(swaps[i] - swaps[i - 1]).count());
    std::sort(intervals.begin(), intervals.end());
    spell.rate = static_cast<double>(intervals.size()) / duration<double>(swaps.back() - swaps.front()).count();
    spell.p99 = intervals[static_cast<std::size_t>(static_cast<double>(intervals.size()) * 0.99)];
    spell.cpuPerFrame = static_cast<double>(cpu.count()) / static_cast<double>(swaps.size());
    return spell;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int sideBySide(int rounds, int seconds, const std::string& processorsList, const std::string& screen,
               const std::string& gameA, const std::string& gameB) {
    const std::vector<int> processors = processorList(processorsList);
    Player players[2];
    const std::string games[2] = {gameA, gameB};
    for (int g = 0; g < 2; ++g)
        if (!startPlayer(players[g], games[g], screen, processors)) {
            std::fprintf(stderr, "game %c did not open its window on its X server\n", "AB"[g]);
            return 1;
        }
    std::this_thread::sleep_for(2s);  // past the launch and the first maximised frames
    for (Player& p : players) p.x->activate(p.window);
    const xtest::Rect client = players[0].x->clientRect(players[0].window);
    std::printf("screen %s, client %d x %d, processors %s, render threads A %d, B %d, load %s\n", screen.c_str(),
                client.width, client.height, processorsList.c_str(), renderThreads(players[0].game->pid()),
                renderThreads(players[1].game->pid()), loadAverage().c_str());

    std::vector<Spell> spells[2];
    for (int r = 1; r <= rounds; ++r) {
        for (int g = 0; g < 2; ++g) spells[g].push_back(playSpell(players[g], seconds));
        const Spell &a = spells[0].back(), &b = spells[1].back();
        std::printf("spell %d: A %6.1f/s p99 %5.2f ms cpu %5.2f ms   B %6.1f/s p99 %5.2f ms cpu %5.2f ms   B/A %.3f\n",
                    r, a.rate, a.p99, a.cpuPerFrame, b.rate, b.p99, b.cpuPerFrame, a.rate > 0 ? b.rate / a.rate : 0.0);
        std::fflush(stdout);
    }
    auto column = [&](int g, double Spell::*field) {
        std::vector<double> v;
        for (const Spell& s : spells[g]) v.push_back(s.*field);
        return v;
    };
    for (int g = 0; g < 2; ++g) {
        const std::vector<double> rates = column(g, &Spell::rate);
        std::printf("%c: median %.1f/s (%.1f-%.1f), p99 median %.2f ms, cpu %.2f ms a frame\n", "AB"[g], median(rates),
                    *std::min_element(rates.begin(), rates.end()), *std::max_element(rates.begin(), rates.end()),
                    median(column(g, &Spell::p99)), median(column(g, &Spell::cpuPerFrame)));
    }
    std::vector<double> ratios, p99s;
    for (std::size_t i = 0; i < spells[0].size(); ++i) {
        if (spells[0][i].rate > 0) ratios.push_back(spells[1][i].rate / spells[0][i].rate);
        p99s.push_back(spells[1][i].p99 - spells[0][i].p99);
    }
    if (ratios.empty()) return 1;
    std::printf("median ratio B/A %.3f (%.3f-%.3f), p99 B - A median %+.2f ms, load %s\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                median(p99s), loadAverage().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "turning";
    if (mode == "side-by-side") {
        if (argc != 8) {
            std::fprintf(stderr, "usage: %s side-by-side ROUNDS SECONDS PROCESSORS SCREEN GAME_A GAME_B\n", argv[0]);
            return 2;
        }
        return sideBySide(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5], argv[6], argv[7]);
    }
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
