/*
 * Evaluates the teapot's control nets into one shared vertex array and a triangle list that
 * indexes it. Each net adds its grid of vertices first, then the triangles that refer to them
 * through the net's base index. teapotMesh builds this once and hands out the same object on later
 * calls.
 */
#include "teapot_mesh.h"

#include "teapot_data.h"

namespace shapes {

// 15 x 15 points for each of 32 nets make 7200 vertices, so the highest index is 7199.
static_assert(kTeapotNetCount * kTeapotVerticesPerNet <= 65536, "indices must fit 16 bits");

TeapotMesh buildTeapotMesh() {
    TeapotMesh mesh;
    mesh.vertices.reserve(kTeapotNetCount * kTeapotVerticesPerNet);
    mesh.indices.reserve(kTeapotNetCount * kTeapotTrianglesPerNet * 3);
    const std::vector<float> grid = evaluatorGridParameters(kTeapotGrid);

    for (int patch = 0; patch < kTeapotPatchCount; ++patch) {
        ControlNet nets[4];
        const int count = teapotPatchNets(patch, nets);
        for (int n = 0; n < count; ++n) {
            const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
            for (int j = 0; j < kTeapotGridPoints; ++j)
                for (int i = 0; i < kTeapotGridPoints; ++i)
                    mesh.vertices.push_back(evaluateSurface(nets[n], grid[i], grid[j]));

            auto vertex = [base](int i, int j) {
                return static_cast<std::uint16_t>(base + j * kTeapotGridPoints + i);
            };
            for (int j = 0; j < kTeapotGrid; ++j) {
                // Strip vertex m: (i, j) for m = 2i, (i, j + 1) for m = 2i + 1.
                auto strip = [&](int m) { return vertex(m / 2, j + m % 2); };
                // Row 0 starts with (0,0), (0,1), (1,0) for m = 2, then (1,0), (0,1), (1,1) for m
                // = 3: the swap keeps both wound the same way.
                for (int m = 2; m < 2 * kTeapotGridPoints; ++m) {
                    const bool odd = m % 2 != 0;
                    mesh.indices.push_back(strip(odd ? m - 1 : m - 2));
                    mesh.indices.push_back(strip(odd ? m - 2 : m - 1));
                    mesh.indices.push_back(strip(m));
                }
            }
        }
    }
    return mesh;
}

const TeapotMesh& teapotMesh() {
    static const TeapotMesh mesh = buildTeapotMesh();
    return mesh;
}

}  // namespace shapes
