#include "view_volume.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

bool sphereOutsideViewVolume(const float clip[16], float x, float y, float z, float radius) {
    auto row = [&](int r, int c) { return static_cast<double>(clip[4 * c + r]); };
    // The six planes w + x, w - x, w + y, w - y, w + z, w - z: inside is where all are >= 0.
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {1, -1}) {
            double a = row(3, 0) + sign * row(axis, 0), b = row(3, 1) + sign * row(axis, 1),
                   c = row(3, 2) + sign * row(axis, 2), d = row(3, 3) + sign * row(axis, 3);
            double length = std::sqrt(a * a + b * b + c * c);
            if (a * x + b * y + c * z + d < -radius * length) return true;
        }
    return false;
}

void currentClipMatrix(float clip[16]) {
    // OpenGL's initial matrices, for when there is no context to fill them.
    float p[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += p[4 * k + r] * m[4 * c + k];
            clip[4 * c + r] = sum;
        }
}
