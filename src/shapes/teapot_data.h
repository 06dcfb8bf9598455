#pragma once
#include <cstdint>

// The public Bezier teapot: ten bicubic patches over one list of control points. Each patch is
// 16 indices into the point list, row-major 4 x 4 (index 4j + k: j the row, k the column).
// Order: rim, body, body, lid, lid, bottom, handle, handle, spout, spout. The body patches cover
// one quadrant and the handle and spout one half; the drawing mirrors them into the rest.
namespace shapes {

inline constexpr int kTeapotPatchCount = 10;
inline constexpr int kTeapotPointCount = 127;

extern const std::int32_t kTeapotPatches[kTeapotPatchCount][16];
extern const float kTeapotPoints[kTeapotPointCount][3];

}  // namespace shapes
