#include "app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Colour {
    double r, g, b, a;
};

struct Point {
    double x, y;
};

Colour scaled(Colour c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Colour mixed(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances in the unit square (y downwards): negative inside a shape, positive outside.
double ellipseDistance(Point p, Point centre, double rx, double ry) {
    // A close approximation of the true distance, good for edges and outlines.
    double x = (p.x - centre.x) / rx, y = (p.y - centre.y) / ry;
    double k0 = std::hypot(x, y);
    double k1 = std::hypot(x / rx, y / ry);
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
}

double boxDistance(Point p, Point centre, double halfWidth, double halfHeight, double corner) {
    double qx = std::abs(p.x - centre.x) - halfWidth + corner, qy = std::abs(p.y - centre.y) - halfHeight + corner;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner;
}

// A tube along a quadratic Bezier curve from a to c (control point b), its radius going from ra to rc.
struct Tube {
    Point a, b, c;
    double ra, rc;
};

// The distance to the tube, and where along it (0 at a, 1 at c) the nearest point lies.
struct TubeHit {
    double distance, along;
};

TubeHit tubeDistance(Point p, const Tube& tube) {
    // Far from the curve's control points: outside, and only that matters there.
    double reach = std::max(tube.ra, tube.rc) + 0.05;
    if (p.x < std::min({tube.a.x, tube.b.x, tube.c.x}) - reach || p.x > std::max({tube.a.x, tube.b.x, tube.c.x}) + reach ||
        p.y < std::min({tube.a.y, tube.b.y, tube.c.y}) - reach || p.y > std::max({tube.a.y, tube.b.y, tube.c.y}) + reach)
        return {reach, 0};
    constexpr int kSegments = 24;
    auto at = [&](double t) {
        double u = 1 - t;
        return Point{u * u * tube.a.x + 2 * u * t * tube.b.x + t * t * tube.c.x,
                     u * u * tube.a.y + 2 * u * t * tube.b.y + t * t * tube.c.y};
    };
    TubeHit best{1e9, 0};
    Point from = at(0);
    for (int i = 0; i < kSegments; ++i) {
        double t0 = double(i) / kSegments, t1 = double(i + 1) / kSegments;
        Point to = at(t1);
        double dx = to.x - from.x, dy = to.y - from.y;
        double s = std::clamp(((p.x - from.x) * dx + (p.y - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        double t = t0 + (t1 - t0) * s;
        double d = std::hypot(p.x - from.x - s * dx, p.y - from.y - s * dy) - (tube.ra + (tube.rc - tube.ra) * t);
        if (d < best.distance) best = {d, t};
        from = to;
    }
    return best;
}

const Colour kGlaze{0.97, 0.94, 0.86, 1}, kCobalt{0.16, 0.31, 0.72, 1}, kOutline{0.08, 0.11, 0.25, 1}, kClear{0, 0, 0, 0};

// Light on a rounded surface whose normal leans (nx, ny) towards the viewer's x and y: from the
// upper left and in front, with a soft highlight.
Colour lit(Colour base, double nx, double ny) {
    double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const double lx = -0.45, ly = -0.55, lz = 0.70;  // unit length
    double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    // The highlight: the light reflected towards the viewer (0, 0, 1).
    double reflected = 2 * (nx * lx + ny * ly + nz * lz) * nz - lz;
    double highlight = std::pow(std::max(0.0, reflected), 24) * 0.85;
    return mixed(scaled(base, 0.66 + 0.34 * diffuse), Colour{1, 1, 1, 1}, highlight);
}

// The teapot's parts, back to front: each one hides the parts before it. A part is drawn with its
// own outline just inside its edge, so every edge has one: a bolder one on the teapot's silhouette,
// a finer one between its parts. Thin parts keep a few pixels' width at the smaller sizes. For more
// than 48 pixels; at 48 and below its lines and knob crowd the lid into a dark blob, and the icon
// has a drawing of its own there (SmallTeapot).
struct Teapot {
    explicit Teapot(int size)
        : pixel(1.0 / size),
          silhouetteLine(std::max(1.5 * pixel, 0.017)),
          innerLine(std::max(0.75 * pixel, 0.011)),
          spout{{0.70, 0.70 + kDy}, {0.87, 0.69 + kDy}, {0.935, 0.395 + kDy}, std::max(0.075, 2.6 * pixel),
                std::max(0.032, 1.7 * pixel)},
          handleHalf(std::max(0.034, 2.1 * pixel)),
          // A thicker handle grows outwards, keeping its eye.
          handleRx(0.125 + handleHalf - 0.034),
          handleRy(0.15 + handleHalf - 0.034),
          lidCentre{0.50, 0.395 + kDy},
          lidRy(0.085),
          knobR(std::max(0.048, 2.0 * pixel)),
          knobCentre{0.50, lidCentre.y - lidRy - 0.6 * knobR} {}

    // Shifted up a little so that the picture sits in the middle of the square.
    static constexpr double kDy = -0.035;
    double pixel, silhouetteLine, innerLine;
    Point bodyCentre{0.50, 0.61 + kDy};
    double bodyRx = 0.31, bodyRy = 0.25, bodyBottom = 0.815 + kDy;
    Tube spout;
    Point handleCentre{0.215, 0.595 + kDy};
    double handleHalf, handleRx, handleRy;
    Point footCentre{0.50, 0.82 + kDy};
    Point lidCentre;
    double lidRx = 0.175, lidRy;
    Point rimCentre{0.50, 0.395 + kDy};
    double rimRx = 0.205, rimRy = 0.035;
    double knobR;
    Point knobCentre;

    // The colour at a point of the icon's square.
    Colour at(Point p) const {
        // Each part's distance, back to front, and its lit glaze.
        double ring = ellipseDistance(p, handleCentre, handleRx, handleRy);
        double handle = std::abs(ring) - handleHalf;
        TubeHit spoutHit = tubeDistance(p, spout);
        double foot = boxDistance(p, footCentre, 0.17, 0.035, 0.02);
        double body = std::max(ellipseDistance(p, bodyCentre, bodyRx, bodyRy), p.y - bodyBottom);
        double rim = ellipseDistance(p, rimCentre, rimRx, rimRy);
        double dome = std::max(ellipseDistance(p, lidCentre, lidRx, lidRy), p.y - lidCentre.y);
        double knob = ellipseDistance(p, knobCentre, knobR, knobR);
        double silhouette = std::min({handle, spoutHit.distance, foot, body, rim, dome, knob});
        if (silhouette >= 0) return kClear;

        Colour c = kClear;
        auto layer = [&](double distance, auto fill) {
            if (distance >= 0) return;
            if (silhouette > -silhouetteLine && distance > -silhouetteLine)
                c = kOutline;
            else if (distance > -innerLine)
                c = kOutline;
            else
                c = fill();
        };
        // The handle: a loop on the left, lit across its width.
        layer(handle, [&] {
            double across = std::clamp(ring / handleHalf, -1.0, 1.0) * 0.8;
            Point out{p.x - handleCentre.x, p.y - handleCentre.y};
            double len = std::max(1e-9, std::hypot(out.x, out.y));
            return lit(kGlaze, across * out.x / len, across * out.y / len);
        });
        // The spout: rising to the right out of the body's lower side, lit across its width.
        layer(spoutHit.distance, [&] {
            double radius = spout.ra + (spout.rc - spout.ra) * spoutHit.along;
            return lit(kGlaze, 0.2, std::clamp(-(spoutHit.distance + radius) / radius, -1.0, 1.0) * 0.5);
        });
        // The foot ring under the body.
        layer(foot, [&] { return lit(kGlaze, (p.x - footCentre.x) / 0.17 * 0.8, 0.3); });
        // The body, its bottom flattened, with a cobalt band round its belly.
        layer(body, [&] {
            double nx = (p.x - bodyCentre.x) / bodyRx, ny = (p.y - bodyCentre.y) / bodyRy;
            double bandCentre = bodyCentre.y + 0.02 + 0.045 * std::sqrt(std::max(0.0, 1 - nx * nx));
            bool band = std::abs(p.y - bandCentre) < std::max(0.03, 0.9 * pixel);
            return lit(band ? kCobalt : kGlaze, nx * 0.95, ny * 0.95);
        });
        // The lid: a rim on the body's top, a low dome on it, and the knob.
        layer(rim, [&] { return lit(kGlaze, (p.x - rimCentre.x) / rimRx * 0.9, -0.2); });
        layer(dome, [&] { return lit(kGlaze, (p.x - lidCentre.x) / lidRx * 0.9, (p.y - lidCentre.y) / lidRy * 0.9); });
        layer(knob, [&] { return lit(kCobalt, (p.x - knobCentre.x) / knobR * 0.9, (p.y - knobCentre.y) / knobR * 0.9); });
        return c;
    }
};

// The teapot for small icons (menus, task bars, the desktop's 48 pixels), drawn for its size: fewer,
// bolder parts on whole pixels of a 32-pixel grid. A thick handle round a clear eye, a light lid
// with a light knob, set off from the body by one dark line, and a thick spout; no foot, no rim,
// no shading seams. Every line is one pixel wide at 32 pixels.
struct SmallTeapot {
    explicit SmallTeapot(int size) : pixel(1.0 / size), line(std::max(1.0, size / 32.0) * pixel) {}

    double pixel, line;
    Point bodyCentre{0.515, 0.565};
    double bodyRx = 0.265, bodyRy = 0.22, bodyBottom = 0.78;
    Tube spout{{0.69, 0.66}, {0.84, 0.66}, {0.9, 0.42}, 0.085, 0.06};
    Point handleCentre{0.27, 0.55};
    double handleRx = 0.15, handleRy = 0.14, handleHalf = 0.0625;
    Point lidCentre{0.515, 0.406};
    double lidRx = 0.16, lidRy = 0.125;
    Point knobCentre{0.515, 0.25};
    double knobRx = 0.06, knobRy = 0.065;

    Colour at(Point p) const {
        double ring = ellipseDistance(p, handleCentre, handleRx, handleRy);
        double handle = std::abs(ring) - handleHalf;
        TubeHit spoutHit = tubeDistance(p, spout);
        double body = std::max(ellipseDistance(p, bodyCentre, bodyRx, bodyRy), p.y - bodyBottom);
        double dome = std::max(ellipseDistance(p, lidCentre, lidRx, lidRy), p.y - lidCentre.y);
        double knob = ellipseDistance(p, knobCentre, knobRx, knobRy);
        double silhouette = std::min({handle, spoutHit.distance, body, dome, knob});
        if (silhouette >= 0) return kClear;

        Colour c = kClear;
        // Back to front; each part has a dark line just inside its edge.
        auto layer = [&](double distance, auto fill) {
            if (distance >= 0) return;
            c = distance > -line ? kOutline : fill();
        };
        layer(handle, [&] { return lit(kGlaze, (p.x - handleCentre.x) / (handleRx + handleHalf) * 0.6, -0.1); });
        layer(spoutHit.distance, [&] { return lit(kGlaze, 0.25, -0.1); });
        layer(body, [&] {
            double nx = (p.x - bodyCentre.x) / bodyRx, ny = (p.y - bodyCentre.y) / bodyRy;
            bool band = std::abs(p.y - (bodyCentre.y + 0.06)) < 0.035;
            return lit(band ? kCobalt : kGlaze, nx * 0.8, ny * 0.8);
        });
        layer(knob, [&] { return lit(kGlaze, (p.x - knobCentre.x) / knobRx * 0.6, -0.4); });
        layer(dome, [&] { return lit(kGlaze, (p.x - lidCentre.x) / lidRx * 0.6, -0.4); });
        return c;
    }
};

}  // namespace

std::vector<std::uint32_t> drawAppIcon(int size) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    const Teapot large(size);
    const SmallTeapot small(size);
    auto at = [&](Point p) { return size <= 48 ? small.at(p) : large.at(p); };
    constexpr int kSamples = 5;  // 5 x 5 samples a pixel for smooth edges
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c = at({(px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size});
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
