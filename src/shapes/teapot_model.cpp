/*
 * Supplies the control nets of each teapot patch and the transform that stands the model upright
 * at the requested size.
 */
#include "teapot_model.h"

#include <GL/gl.h>

#include "teapot_data.h"

namespace shapes {

namespace {

void setPoint(float* out, float x, float y, float z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

}  // namespace

int teapotPatchNets(int patch, ControlNet (&nets)[4]) {
    const std::int32_t* idx = kTeapotPatches[patch];
    const bool quadrant = patch < 6;  // the body patches are mirrored in x as well as in y
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) {
            const float* a = kTeapotPoints[idx[4 * j + k]];      // same column order
            // A single mirror would reverse the winding; running the columns backwards reverses u
            // and restores it. nets[3] is mirrored twice, so it keeps the order.
            const float* b = kTeapotPoints[idx[4 * j + 3 - k]];  // columns reversed
            setPoint(nets[0].point[j][k], a[0], a[1], a[2]);
            setPoint(nets[1].point[j][k], b[0], -b[1], b[2]);
            if (quadrant) {
                setPoint(nets[2].point[j][k], -b[0], b[1], b[2]);
                setPoint(nets[3].point[j][k], -a[0], -a[1], a[2]);
            }
        }
    }
    return quadrant ? 4 : 2;
}

void placeTeapotModel(double size) {
    const float scale = static_cast<float>(0.5 * size);
    // The last call acts first: for size 2, a point at z = 0 shifts to -1.5, scales by 1 and is
    // rotated to y = -1.5.
    glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
    glScalef(scale, scale, scale);
    glTranslatef(0.0f, 0.0f, -1.5f);
}

}  // namespace shapes
