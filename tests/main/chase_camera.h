#pragma once
// The chase camera of a view written out as a matrix: a perspective of 45 degrees with the window's
// aspect and planes at 0.1 and 10, looking from 0.4 behind the teapot at height 0.1 towards the
// point 0.1 above it, up +y.
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

using Matrix = std::array<double, 16>;  // column-major, as OpenGL stores it

inline Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

inline Matrix chaseCamera(std::int32_t heading, double x, double z, double aspect) {
    const double f = 1 / std::tan(22.5 / 180 * std::numbers::pi), n = 0.1, far = 10;
    Matrix p{};
    p[0] = f / aspect;
    p[5] = f;
    p[10] = (far + n) / (n - far);
    p[11] = -1;
    p[14] = 2 * far * n / (n - far);
    const double a = heading / 180.0 * std::numbers::pi;
    const double eye[3] = {x - 0.4 * std::sin(a), 0.1, z - 0.4 * std::cos(a)};
    const double forward[3] = {std::sin(a), 0, std::cos(a)};
    const double side[3] = {-std::cos(a), 0, std::sin(a)};  // forward x up
    const double up[3] = {0, 1, 0};
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    const Matrix look{side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                      side[2], up[2], -forward[2], 0, -dot(side, eye), -dot(up, eye), dot(forward, eye), 1};
    return multiply(p, look);
}
