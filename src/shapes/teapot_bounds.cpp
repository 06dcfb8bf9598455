#include <algorithm>
#include <cmath>

#include "teapot.h"
#include "teapot_data.h"

double teapotBoundingRadius(double size) {
    // Every patch lies within the hull of its control points, and the model's placement only turns,
    // scales and moves them (by -1.5 along the model's z before the scale).
    static const double unitRadius = [] {
        double farthest = 0;
        for (const auto& p : shapes::kTeapotPoints) {
            double dz = p[2] - 1.5;
            farthest = std::max(farthest, p[0] * p[0] + p[1] * p[1] + dz * dz);
        }
        return std::sqrt(farthest);
    }();
    return 0.5 * std::abs(size) * unitRadius;
}
