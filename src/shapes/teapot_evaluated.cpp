/*
 * Draws the teapot with OpenGL's evaluators, loading each mirrored control net of each patch as
 * the vertex map and evaluating it over a grid as a filled mesh.
 */
#include <GL/gl.h>

#include "teapot.h"
#include "teapot_data.h"
#include "teapot_model.h"

void solidTeapotEvaluated(double size) {
    using namespace shapes;
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_AUTO_NORMAL);
    // placeTeapotModel scales the matrix, so the generated normals must be brought back to unit
    // length for lighting.
    glEnable(GL_NORMALIZE);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glPushMatrix();
    placeTeapotModel(size);
    for (int patch = 0; patch < kTeapotPatchCount; ++patch) {
        ControlNet nets[4];
        const int count = teapotPatchNets(patch, nets);
        glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, kTeapotTexNet);
        for (int n = 0; n < count; ++n) {
            glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 4, 0.0f, 1.0f, 12, 4, &nets[n].point[0][0][0]);
            glMapGrid2f(kTeapotGrid, 0.0f, 1.0f, kTeapotGrid, 0.0f, 1.0f);
            glEvalMesh2(GL_FILL, 0, kTeapotGrid, 0, kTeapotGrid);
        }
    }
    glPopMatrix();
    glPopAttrib();
}
