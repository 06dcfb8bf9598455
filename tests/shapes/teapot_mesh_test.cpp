#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shapes/teapot_data.h"
#include "shapes/teapot_mesh.h"
#include "shapes/teapot_model.h"

using namespace shapes;

namespace {

const SurfaceVertex& meshVertex(const TeapotMesh& mesh, int net, int i, int j) {
    return mesh.vertices[static_cast<std::size_t>(net * kTeapotVerticesPerNet + j * kTeapotGridPoints + i)];
}

// The index of each patch's first net in drawing order.
int firstNet(int patch) { return patch <= 6 ? 4 * patch : 24 + 2 * (patch - 6); }

float dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TEST(TeapotData, HoldsThePublishedTables) {
    const std::int32_t firstIndices[] = {102, 103, 104, 105, 4, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(kTeapotPatches[0][i], firstIndices[i]);
    EXPECT_EQ(kTeapotPoints[0][0], 0.2f);
    EXPECT_EQ(kTeapotPoints[0][1], 0.0f);
    EXPECT_EQ(kTeapotPoints[0][2], 2.7f);
    EXPECT_EQ(kTeapotPoints[kTeapotPointCount - 1][0], 0.84f);
    EXPECT_EQ(kTeapotPoints[kTeapotPointCount - 1][1], -1.5f);
    EXPECT_EQ(kTeapotPoints[kTeapotPointCount - 1][2], 0.075f);
    for (const auto& patch : kTeapotPatches)
        for (std::int32_t index : patch) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, kTeapotPointCount);
        }
}

TEST(TeapotMesh, HasOneGridPerNetAndStripTrianglesInRange) {
    const TeapotMesh mesh = buildTeapotMesh();
    ASSERT_EQ(mesh.vertices.size(), std::size_t{kTeapotNetCount * kTeapotVerticesPerNet});
    ASSERT_EQ(mesh.indices.size(), std::size_t{kTeapotNetCount * kTeapotTrianglesPerNet * 3});
    for (std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
}

// The triangles of net k index only the vertices of its own grid, [k * V, (k + 1) * V), and use
// every one of them: a drawing of nets [first, last) may name exactly that range of vertices.
TEST(TeapotMesh, EachNetsTrianglesIndexExactlyItsOwnGrid) {
    const TeapotMesh mesh = buildTeapotMesh();
    constexpr int perNet = kTeapotTrianglesPerNet * 3;
    for (int net = 0; net < kTeapotNetCount; ++net) {
        const auto begin = mesh.indices.begin() + net * perNet, end = begin + perNet;
        const auto [lowest, highest] = std::minmax_element(begin, end);
        EXPECT_EQ(*lowest, net * kTeapotVerticesPerNet) << "net " << net;
        EXPECT_EQ(*highest, (net + 1) * kTeapotVerticesPerNet - 1) << "net " << net;
        std::vector<bool> used(kTeapotVerticesPerNet, false);
        for (auto it = begin; it != end; ++it) used[*it - net * kTeapotVerticesPerNet] = true;
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "net " << net;
    }
}

// A Bezier patch passes through its corner control points; u runs along the net's columns and v
// along its rows, and the texture coordinates are (u, v).
TEST(TeapotMesh, GridCornersAreTheNetCornersWithTextureCorners) {
    const TeapotMesh mesh = buildTeapotMesh();
    const int n = kTeapotGrid;
    struct Corner {
        int i, j, row, column;
        float s, t;
    };
    const Corner corners[] = {{0, 0, 0, 0, 0, 0}, {n, 0, 0, 3, 1, 0}, {0, n, 3, 0, 0, 1}, {n, n, 3, 3, 1, 1}};
    int net = 0;
    for (int patch = 0; patch < kTeapotPatchCount; ++patch) {
        ControlNet nets[4];
        const int count = teapotPatchNets(patch, nets);
        for (int m = 0; m < count; ++m, ++net) {
            for (const Corner& c : corners) {
                const SurfaceVertex& v = meshVertex(mesh, net, c.i, c.j);
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(v.position[axis], nets[m].point[c.row][c.column][axis], 1e-5)
                        << "patch " << patch << " net " << m << " corner " << c.i << "," << c.j;
                EXPECT_NEAR(v.texCoord[0], c.s, 1e-6);
                EXPECT_NEAR(v.texCoord[1], c.t, 1e-6);
            }
        }
    }
    EXPECT_EQ(net, kTeapotNetCount);
}

// The body patches are drawn into all four quadrants of the x-y plane, handle and spout into both
// halves: q is p mirrored in y with u reversed, r is p mirrored in x with u reversed, s is p
// mirrored in x and y.
TEST(TeapotMesh, MirroredNetsAreMirrorImagesOfTheirPatch) {
    const TeapotMesh mesh = buildTeapotMesh();
    const int n = kTeapotGrid;
    struct Mirror {
        int net;
        bool reverseU;
        float sx, sy;
    };
    const Mirror mirrors[] = {{1, true, 1, -1}, {2, true, -1, 1}, {3, false, -1, -1}};
    for (int patch = 0; patch < kTeapotPatchCount; ++patch) {
        const int p = firstNet(patch);
        for (const Mirror& m : mirrors) {
            if (patch >= 6 && m.net > 1) continue;
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    const SurfaceVertex& a = meshVertex(mesh, p, m.reverseU ? n - i : i, j);
                    const SurfaceVertex& b = meshVertex(mesh, p + m.net, i, j);
                    ASSERT_NEAR(b.position[0], m.sx * a.position[0], 1e-5) << "patch " << patch << " net " << m.net;
                    ASSERT_NEAR(b.position[1], m.sy * a.position[1], 1e-5) << "patch " << patch << " net " << m.net;
                    ASSERT_NEAR(b.position[2], a.position[2], 1e-5) << "patch " << patch << " net " << m.net;
                }
        }
    }
}

// Normals are unit length (or zero where the patch collapses to a point), and every triangle of
// every strip winds the same way: against its automatic normal, as glEvalMesh2's strips do
// (the first triangle of a strip runs (u_i, v_j), (u_i, v_j+1), (u_i+1, v_j), i.e. dv then du).
TEST(TeapotMesh, NormalsAreUnitAndAllTrianglesWindAgainstThem) {
    const TeapotMesh mesh = buildTeapotMesh();
    for (const SurfaceVertex& v : mesh.vertices) {
        const float length = std::sqrt(dot(v.normal, v.normal));
        if (length != 0.0f) {
            ASSERT_NEAR(length, 1.0f, 1e-5);
        }
    }
    int checked = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const SurfaceVertex& a = mesh.vertices[mesh.indices[t]];
        const SurfaceVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const SurfaceVertex& c = mesh.vertices[mesh.indices[t + 2]];
        float e1[3], e2[3], face[3], normal[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = b.position[k] - a.position[k];
            e2[k] = c.position[k] - a.position[k];
            normal[k] = a.normal[k] + b.normal[k] + c.normal[k];
        }
        face[0] = e1[1] * e2[2] - e1[2] * e2[1];
        face[1] = e1[2] * e2[0] - e1[0] * e2[2];
        face[2] = e1[0] * e2[1] - e1[1] * e2[0];
        const float area = std::sqrt(dot(face, face));
        const float normalLength = std::sqrt(dot(normal, normal));
        if (area < 1e-6f || normalLength < 1.0f) continue;  // degenerate where a patch collapses
        ++checked;
        EXPECT_LT(dot(face, normal) / (area * normalLength), 0.0f) << "triangle " << t / 3;
    }
    EXPECT_GT(checked, kTeapotNetCount * kTeapotTrianglesPerNet * 9 / 10);
}
