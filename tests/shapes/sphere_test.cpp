#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>
#include <set>

#include "shapes/sphere.h"
#include "support/gl_test.h"

// The shapes unit's calls to gluNewQuadric and gluSphere are routed through these wrappers by the
// linker (--wrap), so the test sees every quadric created and every sphere drawn.
namespace {
int quadricsCreated = 0;
std::set<GLUquadric*> quadricsDrawnWith;
int spheresDrawn = 0;
GLdouble lastRadius = 0;
GLint lastSlices = 0, lastStacks = 0;
}  // namespace

extern "C" {
GLUquadric* __real_gluNewQuadric();
void __real_gluSphere(GLUquadric* quad, GLdouble radius, GLint slices, GLint stacks);

GLUquadric* __wrap_gluNewQuadric() {
    ++quadricsCreated;
    return __real_gluNewQuadric();
}

void __wrap_gluSphere(GLUquadric* quad, GLdouble radius, GLint slices, GLint stacks) {
    ++spheresDrawn;
    quadricsDrawnWith.insert(quad);
    lastRadius = radius, lastSlices = slices, lastStacks = stacks;
    __real_gluSphere(quad, radius, slices, stacks);
}
}

using SolidSphere = GLTest;

// Whatever ran before in this process, one quadric serves every sphere.
TEST_F(SolidSphere, CreatesOneQuadricAndReusesIt) {
    const int drawnBefore = spheresDrawn;
    solidSphere(0.007, 20, 20);
    EXPECT_EQ(quadricsCreated, 1);
    solidSphere(0.3, 8, 6);
    solidSphere(0.2, 20, 20);
    EXPECT_EQ(quadricsCreated, 1);
    EXPECT_EQ(spheresDrawn - drawnBefore, 3);
    EXPECT_EQ(quadricsDrawnWith.size(), 1u);
    EXPECT_NE(*quadricsDrawnWith.begin(), nullptr);
    EXPECT_EQ(lastRadius, 0.2);
    EXPECT_EQ(lastSlices, 20);
    EXPECT_EQ(lastStacks, 20);
}

// Lighting off: a filled disc of the current colour, of the sphere's radius, centred on the origin,
// drawn through the current (projection) matrix, which it leaves at the same stack depth.
TEST_F(SolidSphere, DrawsAFilledDiscInTheCurrentColour) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glTranslatef(0.25f, 0.0f, 0.0f);
    glColor3f(0.9f, 0.5f, 0.5f);
    solidSphere(0.5, 20, 20);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(stackDepth(GL_PROJECTION), 1);

    const std::array<std::uint8_t, 3> ball = {230, 128, 128};
    const auto pixels = readPixels();
    int inside = 0, others = 0;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto& p = pixels[static_cast<std::size_t>(y * kWidth + x)];
            if (p == ball) {
                ++inside;
                sumX += x + 0.5, sumY += y + 0.5;
            } else if (p != std::array<std::uint8_t, 3>{0, 0, 0}) {
                ++others;
            }
        }
    EXPECT_EQ(others, 0);
    // Radius 0.5 is 32 pixels; 20 slices make a polygon of 20 sides, 1.6 % smaller than the circle.
    const double circle = std::numbers::pi * 32.0 * 32.0;
    EXPECT_NEAR(inside, circle * 0.984, circle * 0.02);
    EXPECT_NEAR(sumX / inside, 64.0 + 16.0, 0.5);
    EXPECT_NEAR(sumY / inside, 64.0, 0.5);
}
