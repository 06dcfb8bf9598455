#include "teapot.h"

#include <GL/gl.h>

#include "teapot_mesh.h"
#include "teapot_model.h"

// The arrays are plain client memory: the program binds no buffer objects, so the pointers below
// are read as addresses.
void solidTeapot(double size) {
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
    glPopMatrix();

    glPopClientAttrib();
    glPopAttrib();
}
