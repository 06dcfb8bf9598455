// The timer on its own clock: the monotonic clock in nanoseconds, and the grid of ticks it keeps
// from its arming, whatever shorter interval it is asked for.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <ostream>
#include <vector>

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

}  // namespace
