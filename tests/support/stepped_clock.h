#pragma once
// A timer driven through a stepped copy of its own clock: the test arms the timer, then plays the
// message loop's part, asking for the wait and delivering due ticks at moments it chooses, 1 ms
// apart, on the clock the timer read when it was armed. What comes out is the grid the timer
// computes, free of how busy the machine is.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/timer.h"
#include "platform/process/clock.h"

namespace stepped {

constexpr std::int64_t kMs = 1'000'000;

// The milliseconds after arming at which `timer` delivered a tick, over `span` milliseconds.
// `arm` arms the timer; the moments are counted from a clock reading just after it, which is
// within a millisecond of the timer's own (else the arming is tried again).
inline std::vector<int> tickSteps(platform::TTimer& timer, const std::function<void()>& arm, int span) {
    std::int64_t start = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::int64_t before = platform::monotonicNanos();
        arm();
        start = platform::monotonicNanos();
        if (start - before < kMs) break;
    }
    std::vector<int> steps;
    for (int step = 0; step <= span; ++step) {
        std::int64_t now = start + step * kMs;
        bool due = timer.wait(now) == 0;
        timer.deliverIfDue(now);
        if (due) {
            steps.push_back(step);
            EXPECT_GT(timer.wait(now), 0) << "a due tick was delivered at " << step << " ms";
        }
    }
    return steps;
}

// The steps of a grid: every `period` ms from `period` up to `span`.
inline std::vector<int> grid(int period, int span) {
    std::vector<int> steps;
    for (int step = period; step <= span; step += period) steps.push_back(step);
    return steps;
}

}  // namespace stepped
