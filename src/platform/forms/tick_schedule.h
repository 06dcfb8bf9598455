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

    // Records that every tick due up to `now` is left out: the deadline moves on by whole periods to
    // the first point of the grid at or after `now`.
    void skipUntil(Nanos now) {
        if (deadline_ < now) deadline_ += (now - deadline_ + period_ - 1) / period_ * period_;
    }

    // How long to wait from `now` for the deadline, to the nanosecond.
    Nanos wait(Nanos now) const { return now >= deadline_ ? 0 : deadline_ - now; }

private:
    Nanos period_;
    Nanos deadline_;
};

}  // namespace platform
