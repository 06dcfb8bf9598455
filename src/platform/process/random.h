#pragma once
#include <cstdint>
// The run time's random number generator: a linear congruential generator whose seed nothing sets
// from the clock, so every run draws the same sequence.
namespace platform {

extern std::uint32_t RandSeed;

// A number from 0 to range - 1: the high half of the new seed times range.
inline std::int32_t Random(std::int32_t range) {
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

}  // namespace platform
