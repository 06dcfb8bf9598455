// The timer on its own clock: the monotonic clock in nanoseconds, and the grid of ticks it keeps
// from its arming, whatever shorter interval it is asked for.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/event_targets.h"
#include "platform/forms/timer.h"
#include "platform/process/clock.h"
#include "support/stepped_clock.h"

namespace {

std::int64_t systemMonotonicNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

TEST(TimerClock, IsTheSystemsMonotonicClockInNanoseconds) {
    for (int i = 0; i < 5; ++i) {
        std::int64_t before = systemMonotonicNanos();
        std::int64_t clock = platform::monotonicNanos();
        std::int64_t after = systemMonotonicNanos();
        EXPECT_LE(before, clock);
        EXPECT_LE(clock, after);
    }
}

struct GridCase {
    unsigned interval;  // asked for
    int period;         // the grid's step in ms
};
void PrintTo(const GridCase& c, std::ostream* out) { *out << "Interval " << c.interval; }

class TimerGrid : public ::testing::TestWithParam<GridCase> {};

// Over two seconds of its clock the timer ticks exactly on the grid of its period from the arming:
// one tick per period, none missed, none early, none extra.
TEST_P(TimerGrid, TicksEveryPeriodFromItsArming) {
    platform::TTimer timer;
    timer.SetEnabled(false);
    int ticks = 0;
    timer.SetOnTimer([&](platform::TObject*) { ++ticks; });
    timer.SetInterval(GetParam().interval);
    auto steps = stepped::tickSteps(timer, [&] { timer.SetEnabled(true); }, 2000);
    EXPECT_EQ(steps, stepped::grid(GetParam().period, 2000));
    EXPECT_EQ(ticks, static_cast<int>(steps.size())) << "each due tick ran the handler once";
}

INSTANTIATE_TEST_SUITE_P(Intervals, TimerGrid,
                         ::testing::Values(GridCase{1, 10}, GridCase{9, 10}, GridCase{10, 10}, GridCase{16, 16},
                                           GridCase{40, 40}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return "Interval" + std::to_string(info.param.interval);
                         });

TEST(TimerUnarmed, DisabledOrWithoutAHandlerItNeverTicks) {
    platform::TTimer timer;
    timer.SetInterval(1);
    auto steps = stepped::tickSteps(timer, [] {}, 100);
    EXPECT_TRUE(steps.empty()) << "no handler";
    EXPECT_EQ(timer.wait(platform::monotonicNanos()), -1) << "no wait asked of the loop";
    int ticks = 0;
    timer.SetOnTimer([&](platform::TObject*) { ++ticks; });
    steps = stepped::tickSteps(timer, [&] { timer.SetEnabled(false); }, 100);
    EXPECT_TRUE(steps.empty()) << "disabled";
    EXPECT_EQ(ticks, 0);
}

// A timer whose handler says that nothing can change until an event: while it rests it delivers no
// tick and asks the loop for no deadline, however long the rest lasts and whether or not the loop
// looks in without an event; the first event, or a box opened or closed, ends the rest, and the
// next tick comes at the next point of the grid, as if no tick had been left out.
struct RestCase {
    const char* name;
    int eventAt;  // ms after arming
    bool box;     // the rest ends with a box opened, not an event
    std::vector<int> ticks;
};
void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }

class TimerRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(TimerRest, LeavesTicksOutUntilAnEventOrABoxThenTicksOnItsGrid) {
    struct Box : platform::detail::EventTarget {
        SDL_Window* sdlWindow() const override { return nullptr; }
        void handleEvent(const SDL_Event&) override {}
    } box;
    const RestCase& c = GetParam();
    platform::TTimer timer;
    timer.SetEnabled(false);
    int handled = 0;
    timer.SetOnTimer([&](platform::TObject*) {
        if (++handled == 1) timer.RestUntilEvent();  // the first tick finds nothing to change
    });
    timer.SetInterval(10);
    std::int64_t start = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::int64_t before = platform::monotonicNanos();
        timer.SetEnabled(true);
        start = platform::monotonicNanos();
        if (start - before < stepped::kMs) break;
        timer.SetEnabled(false);
    }
    std::vector<int> ticks;
    for (int step = 0; step <= 3000; ++step) {
        const std::int64_t now = start + step * stepped::kMs;
        if (step == c.eventAt && c.box) platform::detail::pushModal(&box);
        timer.endRestIf(step == c.eventAt && !c.box, now);
        if (step > 10 && step < c.eventAt) {
            EXPECT_EQ(timer.wait(now), -1) << "no deadline while it rests, at " << step;
        }
        const bool due = timer.wait(now) == 0;
        timer.deliverIfDue(now);
        if (due) ticks.push_back(step);
        if (ticks.size() == c.ticks.size()) break;
    }
    platform::detail::popModal(&box);
    EXPECT_EQ(ticks, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(Rests, TimerRest,
                         ::testing::Values(RestCase{"EventBetweenGridPoints", 1357, false, {10, 1360, 1370, 1380}},
                                           RestCase{"EventJustBeforeAGridPoint", 39, false, {10, 40, 50}},
                                           RestCase{"BoxOpened", 1999, true, {10, 2000, 2010}}),
                         [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

}  // namespace
