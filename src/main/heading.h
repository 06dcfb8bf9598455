#pragma once
#include <cmath>
#include <cstdint>

// Headings are whole degrees in a signed 32-bit integer that is never reduced; 0 faces +z and 90
// faces +x. Arithmetic on positions is carried out in extended precision (long double) and rounded
// to float only when a result is stored.

// Pi to the full precision of long double.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

inline long double radians(std::int32_t degrees) { return degrees / 180.0L * kPi; }

// Integer steps of a heading wrap around in two's complement instead of overflowing.
inline std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
