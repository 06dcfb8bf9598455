#pragma once
#include <chrono>
#include <cstdint>
namespace platform {

// Monotonic time in nanoseconds, the clock of the frame timer.
inline std::int64_t monotonicNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
