#pragma once
#include <cstdint>
#include <vector>

#include "surface_eval.h"

// The teapot's 32 patch meshes evaluated once into vertex arrays, with the triangles in the order
// and winding glEvalMesh2(GL_FILL) draws them: per net, per grid row j, the strip (u_i, v_j),
// (u_i, v_j+1) for i = 0..n, split into triangles as a triangle strip is (every second one with
// its first two vertices swapped, keeping the last vertex last).
namespace shapes {

struct TeapotMesh {
    std::vector<SurfaceVertex> vertices;  // per net, (n + 1) x (n + 1), index net * (n+1)^2 + j * (n+1) + i
    std::vector<std::uint16_t> indices;   // GL_TRIANGLES
};

inline constexpr int kTeapotGridPoints = kTeapotGrid + 1;
inline constexpr int kTeapotVerticesPerNet = kTeapotGridPoints * kTeapotGridPoints;
inline constexpr int kTeapotTrianglesPerNet = kTeapotGrid * 2 * kTeapotGrid;

TeapotMesh buildTeapotMesh();

// The mesh, built on the first call and kept for the run.
const TeapotMesh& teapotMesh();

}  // namespace shapes
