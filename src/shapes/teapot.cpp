#include "teapot.h"

#include <GL/gl.h>

#include "teapot_mesh.h"
#include "teapot_model.h"

namespace {

// The arrays are plain client memory: the program binds no buffer objects, so the pointers below
// are read as addresses. `draw` issues the triangles, given the mesh.
template <class Draw>
void drawTeapotMesh(double size, Draw draw) {
    const shapes::TeapotMesh& mesh = shapes::teapotMesh();
    const shapes::SurfaceVertex* v = mesh.vertices.data();
    constexpr GLsizei stride = sizeof(shapes::SurfaceVertex);

    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_NORMALIZE);  // as the evaluated drawing has it, should lighting ever be on
    // Only our arrays feed the draw: a colour, index or edge-flag array the caller left enabled
    // would otherwise replace the current values the evaluated drawing uses.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, v->position);
    glNormalPointer(GL_FLOAT, stride, v->normal);
    glTexCoordPointer(2, GL_FLOAT, stride, v->texCoord);

    glPushMatrix();
    shapes::placeTeapotModel(size);
    draw(mesh);
    glPopMatrix();

    glPopClientAttrib();
    glPopAttrib();
}

// Draws the triangles of nets [first, last) in mesh order. A net's triangles index only its own
// grid, and the grids lie one after another, so these triangles use exactly the vertices
// [first * V, last * V) with V vertices a net. Given that range, Mesa need not scan the indices for
// their lowest and highest; the vertices, the indices and their order are those of glDrawElements,
// and so is every pixel.
void drawNets(const shapes::TeapotMesh& mesh, int first, int last) {
    constexpr int perNet = shapes::kTeapotTrianglesPerNet * 3;
    constexpr int verticesPerNet = shapes::kTeapotVerticesPerNet;
    glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(first * verticesPerNet),
                        static_cast<GLuint>(last * verticesPerNet - 1), (last - first) * perNet, GL_UNSIGNED_SHORT,
                        mesh.indices.data() + first * perNet);
}

}  // namespace

void solidTeapot(double size) {
    drawTeapotMesh(size, [](const shapes::TeapotMesh& mesh) { drawNets(mesh, 0, shapes::kTeapotNetCount); });
}
