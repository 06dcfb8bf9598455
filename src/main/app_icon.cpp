#include "app_icon.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r, g, b, a;
};

double ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// The colour at a point of the unit square (y downwards), transparent outside the teapot.
Colour teapotAt(double x, double y) {
    const Colour glaze{0.96, 0.93, 0.84, 1}, cobalt{0.16, 0.29, 0.66, 1}, shade{0.78, 0.74, 0.64, 1},
        outline{0.10, 0.16, 0.36, 1};
    bool body = ellipse(x, y, 0.47, 0.60, 0.33, 0.25) <= 1 && y >= 0.40;
    bool lid = ellipse(x, y, 0.47, 0.40, 0.22, 0.08) <= 1;
    bool knob = ellipse(x, y, 0.47, 0.30, 0.06, 0.05) <= 1;
    bool foot = std::abs(x - 0.47) < 0.20 && y >= 0.82 && y <= 0.88;
    // The spout rises to the right, the handle is a ring on the left.
    double t = std::clamp((x - 0.70) / 0.24, 0.0, 1.0);
    double spoutCentre = 0.66 - 0.30 * t, spoutHalf = 0.07 - 0.035 * t;
    bool spout = x >= 0.70 && x <= 0.94 && std::abs(y - spoutCentre) <= spoutHalf;
    double ring = ellipse(x, y, 0.16, 0.58, 0.13, 0.15);
    bool handle = x < 0.30 && ring <= 1 && ring >= 0.45;

    if (!(body || lid || knob || foot || spout || handle)) return {0, 0, 0, 0};
    if (knob || handle) return cobalt;
    if (lid) return ellipse(x, y, 0.47, 0.40, 0.20, 0.065) <= 1 ? glaze : outline;
    if (body && std::abs(y - 0.60) < 0.05) return cobalt;  // the band round the belly
    if (body && ellipse(x, y, 0.47, 0.60, 0.31, 0.23) > 1) return outline;
    if (body && x > 0.55 && y > 0.66) return shade;
    return glaze;
}

}  // namespace

std::vector<std::uint32_t> drawAppIcon(int size) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    constexpr int kSamples = 4;  // 4 x 4 samples a pixel for smooth edges
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c = teapotAt((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            if (sum.a <= 0) continue;
            auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            double coverage = sum.a / (kSamples * kSamples);
            pixels[static_cast<std::size_t>(py) * size + px] = channel(coverage) << 24 | channel(sum.r / sum.a) << 16 |
                                                               channel(sum.g / sum.a) << 8 | channel(sum.b / sum.a);
        }
    return pixels;
}
