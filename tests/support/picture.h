#pragma once
// A picture read back from a window, on any window system, and what a region of it shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace picture {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// An RGB picture, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// How many pixels of `r` (clipped to the image) `is` holds for.
inline int count(const Image& image, const Rect& r, const std::function<bool(std::uint32_t)>& is) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(image.height, r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(image.width, r.x + r.width); ++x) n += is(image.at(x, y));
    return n;
}

inline bool cyan(std::uint32_t p) { return p == 0x00FFFF; }

// How many pixels of `r` differ between two pictures; all of them when the sizes differ.
inline int differing(const Image& a, const Image& b, const Rect& r) {
    if (a.width != b.width || a.height != b.height) return r.width * r.height;
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

}  // namespace picture
