#pragma once
#include <cstdint>
// Deadline arithmetic of the frame timer on a monotonic nanosecond clock supplied by the caller.
// Ticks stay on a grid of whole periods from the start; a tick that comes so late that the next
// grid point has already passed runs once, and the next is due a full period after it: missed ticks
// coalesce and never burst to catch up.
namespace platform {

class TickSchedule {
public:
    using Nanos = std::int64_t;

    TickSchedule(Nanos period, Nanos now) : period_(period), deadline_(now + period) {}

    Nanos deadline() const { return deadline_; }
    bool due(Nanos now) const { return now >= deadline_; }

    // Records that the tick due at deadline() is being run at `now` (now >= deadline()).
    void take(Nanos now) {
        deadline_ += period_;
        if (deadline_ <= now) deadline_ = now + period_;
    }

    // Whole milliseconds to wait from `now` so that the wait does not end before the deadline.
    int waitMillis(Nanos now) const {
        if (now >= deadline_) return 0;
        return static_cast<int>((deadline_ - now + 999'999) / 1'000'000);
    }

private:
    Nanos period_;
    Nanos deadline_;
};

}  // namespace platform
