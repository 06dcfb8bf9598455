#pragma once
#include <cstdint>

// Whether a 0xRRGGBB pixel shows the teapot's glaze: cream, or cobalt blue. The floor's sandstone
// and the sky's cyan are neither.
inline bool isTeapotSkin(std::uint32_t p) {
    int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    bool cream = r > 175 && g > 165 && b > 140 && r - b < 70 && b - r < 40;
    bool cobalt = b > r + 60 && b > g + 30 && b > 110;
    return cream || cobalt;
}
