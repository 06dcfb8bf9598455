#pragma once

// The teapot model shared by both ways of drawing it: the control nets of its patches, mirrored
// into place, the evaluation grid and the placement of the model in the current matrix.
namespace shapes {

// One bicubic control net laid out as the vertex evaluator reads it: point[j][k] is row j, column
// k, with u running along k (stride 3 floats) and v along j (stride 12 floats).
struct ControlNet {
    float point[4][4][3];
};

inline constexpr int kTeapotGrid = 14;     // evaluation steps per patch in u and in v
inline constexpr int kTeapotNetCount = 32; // 6 patches drawn 4 times, 4 drawn twice

// The texture-coordinate net, (s, t) = (u, v) over every patch: four points u-major, read with
// u stride 2 and v stride 4, so point (i, j) is kTeapotTexNet[2 * i + 4 * j].
inline constexpr float kTeapotTexNet[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

// The nets drawn for one patch, in drawing order: the patch itself (p) and its mirror in y (q),
// and for the first six patches also its mirror in x (r) and in x and y (s). Returns 4 or 2.
int teapotPatchNets(int patch, ControlNet (&nets)[4]);

// Applies the model's placement to the current matrix: upright along +y with the spout along +x,
// scaled so that size 1 is the unit teapot, its base at -0.75 * size.
void placeTeapotModel(double size);

}  // namespace shapes
