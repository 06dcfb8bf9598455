// Leaving out teapots that lie outside a view: the sphere test, and that a teapot it leaves out
// would really have drawn no pixel.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "main/view_volume.h"
#include "shapes/teapot.h"
#include "support/gl_test.h"

namespace {

// The game's chase camera behind a teapot at the origin heading +z, for a 16:9 window.
void chaseCamera() {
    // Projection and camera both go into the projection matrix, so while the modelview matrix is
    // the identity, the clip matrix takes world coordinates directly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 16.0 / 9.0, 0.1, 10);
    // The eye stands at z = -0.4 looking along +z, which puts the near plane at z = -0.3 and the
    // far plane at z = 9.6. With y up, +x is on the left of the picture.
    gluLookAt(0, 0.1, -0.4, 0, 0.1, 0, 0, 1, 0);
}

TEST(ViewVolume, SpheresWhollyOutsideArePickedOutAndNoOthers) {
    platform::OffscreenGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    chaseCamera();
    float clip[16];
    currentClipMatrix(clip);
    // The tight cases depend on the camera's numbers. The near-plane sphere reaches from z = -0.41
    // to -0.29, just past the plane at -0.3. At z = 3 the depth is 3.4 and the half-width 3.4 *
    // tan(22.5 degrees) * 16/9, about 2.504, so a centre at x = 2.5 is barely within.
    struct Case {
        const char* where;
        float x, y, z, radius;
        bool outside;
    } cases[] = {
        {"ahead", 0, 0.035f, 2, 0.05f, false},
        {"the teapot itself", 0, 0.035f, 0, 0.05f, false},
        {"behind the camera", 0, 0.035f, -1, 0.05f, true},
        {"straddling the near plane", 0, 0.1f, -0.3f - 0.05f, 0.06f, false},
        {"past the far plane", 0, 0.035f, 9.7f, 0.05f, true},
        {"straddling the far plane", 0, 0.035f, 9.58f, 0.05f, false},
        {"far to the left", 5, 0.035f, 1, 0.05f, true},
        {"far to the right", -5, 0.035f, 1, 0.05f, true},
        {"just inside the edge of the view", 2.5f, 0.035f, 3, 0.05f, false},
        {"high above", 0, 5, 1, 0.05f, true},
        {"below the floor", 0, -5, 1, 0.05f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sphereOutsideViewVolume(clip, c.x, c.y, c.z, c.radius), c.outside) << c.where;
}

TEST(ViewVolume, TheClipMatrixIsProjectionTimesModelView) {
    platform::OffscreenGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 1, 1);
    float clip[16];
    currentClipMatrix(clip);
    // Column by column, as OpenGL stores matrices: the translation (1, 1, 1) comes out scaled to
    // (2, 3, 4) in the last column. Multiplied the other way round, it would stay (1, 1, 1).
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 3, 4, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(clip[i], expected[i]) << i;
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

class TeapotOutOfView : public GLTest {};

// Over many random placements, every teapot the test leaves out draws nothing when drawn anyway.
TEST_F(TeapotOutOfView, WouldHaveDrawnNoPixel) {
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> position(-12, 12), heading(0, 360);
    const float radius = static_cast<float>(teapotBoundingRadius(0.05) * 1.01);
    int leftOut = 0, drawnNear = 0;
    for (int i = 0; i < 400; ++i) {
        // A chase camera somewhere, and a teapot placed near it or far from it.
        float cx = position(random), cz = position(random), a = heading(random) * 3.14159265f / 180;
        // Odd passes put the teapot at most 0.6 from the camera's target on each axis, even passes
        // up to 9.6, so close misses occur as well as distant ones.
        float tx = cx + position(random) * (i % 2 ? 0.05f : 0.8f), tz = cz + position(random) * (i % 2 ? 0.05f : 0.8f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 1.0, 0.1, 10);
        gluLookAt(cx - 0.4 * std::sin(a), 0.1, cz - 0.4 * std::cos(a), cx, 0.1, cz, 0, 1, 0);
        float clip[16];
        currentClipMatrix(clip);
        bool outside = sphereOutsideViewVolume(clip, tx, 0.035f, tz, radius);
        if (!outside) continue;
        ++leftOut;
        // Cleared for each placement, because the check below takes any pixel that is not black as
        // drawn by this teapot.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glTranslatef(tx, 0.035f, tz);
        glRotatef(heading(random), 0, 1, 0);
        solidTeapot(0.05);
        glPopMatrix();
        for (const auto& p : readPixels()) ASSERT_EQ(p, (std::array<std::uint8_t, 3>{0, 0, 0})) << "placement " << i;
        drawnNear += std::hypot(tx - cx, tz - cz) < 1.5f;
    }
    // Without these counts the test would also pass if the sphere test never left a teapot out.
    EXPECT_GT(leftOut, 100);
    EXPECT_GT(drawnNear, 10) << "teapots left out close to the camera, beside or behind it";
}

}  // namespace
