#include "surface_eval.h"

#include <cmath>

namespace shapes {
namespace {

// One linear interpolation as the evaluator writes it: (1 - t) * a + t * b, each product rounded
// to float before the sum (this file is built without floating-point contraction).
inline float mix(float oneMinusT, float t, float a, float b) { return oneMinusT * a + t * b; }

struct CubicSample {
    float value, du, dv;
};

// One coordinate of a bicubic patch, c[i][j] with i along u and j along v: two bilinear de
// Casteljau reductions, then the partial directions and the point from the last 2 x 2 net.
CubicSample deCasteljau(const float (&c)[4][4], float u, float v) {
    const float us = 1.0f - u, vs = 1.0f - v;
    float a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = mix(vs, v, mix(us, u, c[i][j], c[i + 1][j]), mix(us, u, c[i][j + 1], c[i + 1][j + 1]));
    float b[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            b[i][j] = mix(vs, v, mix(us, u, a[i][j], a[i + 1][j]), mix(us, u, a[i][j + 1], a[i + 1][j + 1]));
    CubicSample s;
    s.du = vs * (b[1][0] - b[0][0]) + v * (b[1][1] - b[0][1]);
    s.dv = us * (b[0][1] - b[0][0]) + u * (b[1][1] - b[1][0]);
    s.value = mix(us, u, mix(vs, v, b[0][0], b[0][1]), mix(vs, v, b[1][0], b[1][1]));
    return s;
}

// One coordinate of the bilinear texture net: first along v for each u column, then along u.
float bilinear(int coordinate, float u, float v) {
    auto at = [coordinate](int i, int j) { return kTeapotTexNet[2 * i + 4 * j + coordinate]; };
    const float c0 = mix(1.0f - v, v, at(0, 0), at(0, 1));
    const float c1 = mix(1.0f - v, v, at(1, 0), at(1, 1));
    return mix(1.0f - u, u, c0, c1);
}

}  // namespace

std::vector<float> evaluatorGridParameters(int n) {
    std::vector<float> t(static_cast<std::size_t>(n) + 1);
    const float step = 1.0f / static_cast<float>(n);
    t[0] = 0.0f;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] + step;
    return t;
}

SurfaceVertex evaluateSurface(const ControlNet& net, float u, float v) {
    SurfaceVertex out{};
    float du[3], dv[3];
    for (int axis = 0; axis < 3; ++axis) {
        float c[4][4];  // the evaluator's u-major copy: c[i][j] = row j, column i of the net
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) c[i][j] = net.point[j][i][axis];
        const CubicSample s = deCasteljau(c, u, v);
        out.position[axis] = s.value;
        du[axis] = s.du;
        dv[axis] = s.dv;
    }
    float* n = out.normal;
    n[0] = du[1] * dv[2] - du[2] * dv[1];
    n[1] = du[2] * dv[0] - du[0] * dv[2];
    n[2] = du[0] * dv[1] - du[1] * dv[0];
    const float lengthSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (lengthSquared > 0.0f) {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        for (int axis = 0; axis < 3; ++axis) n[axis] *= inverse;
    }
    out.texCoord[0] = bilinear(0, u, v);
    out.texCoord[1] = bilinear(1, u, v);
    return out;
}

}  // namespace shapes
