#pragma once
#include <vector>

#include "teapot_model.h"

// The teapot's surface points computed on the CPU with the same single-precision arithmetic, step
// for step, as the OpenGL two-dimensional evaluators of Mesa (de Casteljau for a vertex map with
// automatic normals, Horner for the order-2 texture map), so that a cached mesh gives the very
// vertices glEvalMesh2 would have produced.
namespace shapes {

struct SurfaceVertex {
    float position[3];
    float normal[3];  // cross product of the partial derivatives, normalised (zero where they vanish)
    float texCoord[2];
};

// The parameters glEvalMesh2 steps through for glMapGrid2f(n, 0, 1, ...): 0, then running sums of
// the float step 1 / n, as the evaluator accumulates them (the last one is not exactly 1).
std::vector<float> evaluatorGridParameters(int n);

// The vertex, automatic normal and texture coordinates (from kTeapotTexNet) at (u, v) of `net`.
SurfaceVertex evaluateSurface(const ControlNet& net, float u, float v);

}  // namespace shapes
