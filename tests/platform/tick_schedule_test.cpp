#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/tick_schedule.h"

namespace {

constexpr platform::TickSchedule::Nanos ms = 1'000'000;

// Runs a loop that wakes at the given moments and takes a tick whenever one is due.
std::vector<platform::TickSchedule::Nanos> ticksAt(platform::TickSchedule& schedule,
                                                   const std::vector<platform::TickSchedule::Nanos>& wakeups) {
    std::vector<platform::TickSchedule::Nanos> taken;
    for (auto now : wakeups)
        if (schedule.due(now)) {
            schedule.take(now);
            taken.push_back(now);
        }
    return taken;
}

TEST(TickSchedule, FirstTickIsOnePeriodAfterArming) {
    platform::TickSchedule schedule(10 * ms, 1000 * ms);
    EXPECT_FALSE(schedule.due(1009 * ms));
    EXPECT_TRUE(schedule.due(1010 * ms));
    EXPECT_EQ(schedule.wait(1000 * ms), 10 * ms);
}

TEST(TickSchedule, SlightlyLateTicksStayOnTheGrid) {
    platform::TickSchedule schedule(10 * ms, 0);
    // Each wake-up comes up to a millisecond late; the ticks keep a 10 ms average, no drift.
    auto taken = ticksAt(schedule, {10 * ms + 900'000, 20 * ms + 300'000, 30 * ms + 999'999, 40 * ms});
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(schedule.deadline(), 50 * ms);
}

TEST(TickSchedule, AVeryLateTickRunsOnceAndTheNextIsAFullPeriodLater) {
    platform::TickSchedule schedule(10 * ms, 0);
    // Nothing ran for 47 ms (three and a bit periods): one tick, not a burst of four.
    auto taken = ticksAt(schedule, {57 * ms, 57 * ms, 58 * ms, 66 * ms});
    EXPECT_EQ(taken, std::vector<platform::TickSchedule::Nanos>{57 * ms});
    EXPECT_EQ(schedule.deadline(), 67 * ms);
    EXPECT_TRUE(schedule.due(67 * ms));
}

TEST(TickSchedule, ATickLateByExactlyOnePeriodCoalesces) {
    platform::TickSchedule schedule(10 * ms, 0);
    ASSERT_TRUE(schedule.due(20 * ms));
    schedule.take(20 * ms);
    EXPECT_EQ(schedule.deadline(), 30 * ms);
}

// The wait ends at the deadline itself: neither before it (the loop would wake to find nothing due
// and spin) nor after it (the tick would start late).
TEST(TickSchedule, WaitEndsExactlyAtTheDeadline) {
    platform::TickSchedule schedule(10 * ms, 0);
    struct Case {
        platform::TickSchedule::Nanos now, wait;
    } cases[] = {{0, 10 * ms}, {9 * ms + 1, ms - 1}, {9 * ms, ms}, {9'999'999, 1}, {10 * ms, 0}, {25 * ms, 0}};
    for (const Case& c : cases) EXPECT_EQ(schedule.wait(c.now), c.wait) << c.now;
    for (const Case& c : cases) EXPECT_TRUE(schedule.due(c.now + c.wait)) << c.now;
}

// Ticks left out while nothing could change move the deadline on by whole periods only: the first
// tick after them comes at the first point of the grid at or after the moment they end.
TEST(TickSchedule, SkippedTicksLeaveTheGridWhereItWas) {
    struct Case {
        platform::TickSchedule::Nanos until, deadline;
    } cases[] = {{5 * ms, 10 * ms},   {10 * ms, 10 * ms},      {10 * ms + 1, 20 * ms},
                 {57 * ms, 60 * ms},  {60 * ms, 60 * ms},      {12'345 * ms + 7, 12'350 * ms}};
    for (const Case& c : cases) {
        platform::TickSchedule schedule(10 * ms, 0);
        schedule.skipUntil(c.until);
        EXPECT_EQ(schedule.deadline(), c.deadline) << c.until;
        EXPECT_EQ(schedule.wait(c.until), c.deadline - c.until) << c.until;
    }
}

}  // namespace
