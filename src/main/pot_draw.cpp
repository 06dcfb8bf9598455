#include <GL/gl.h>

#include "heading.h"
#include "pot.h"
#include "shapes/sphere.h"
#include "shapes/teapot.h"
#include "shot.h"
#include "texture/texture.h"
#include "view_volume.h"

// Both draw on the current matrix (the game keeps every transform on the projection matrix).

namespace {

constexpr float kLift = 0.035f;  // the teapot's origin above the floor
constexpr double kSize = 0.05;

// A teapot wholly outside the view volume would draw no pixel; it is left out, with what its
// drawing would set (colour, texture binding), since everything drawn after it sets its own.
bool outOfView(float x, float z) {
    static const float radius = static_cast<float>(teapotBoundingRadius(kSize) * 1.01);  // margin for rounding
    float clip[16];
    currentClipMatrix(clip);
    return sphereOutsideViewVolume(clip, x, kLift, z, radius);
}

}  // namespace

void Tpot::draw() {
    if (outOfView(x, z)) return;
    glPushMatrix();
    glColor3f(1, 1, 1);
    glTranslatef(x, kLift, z);
    // The model's spout points along +x; turned by heading - 90 it points along the heading.
    glRotatef(static_cast<float>(wrappingSub(angle, 90)), 0, 1, 0);
    tex->enable();
    // Whole, seen from any camera: no part of it can be left out unseen. Its inner sides show
    // where the near plane cuts into it, through the gap between lid and rim, through the spout's
    // mouth and through hairline seams between its patches, which reach pixel centres more often
    // the larger the window.
    solidTeapot(kSize);
    tex->disable();
    glPopMatrix();
}

void tshoot::draw() {
    // Untextured: the last teapot drawn switched texturing off.
    glPushMatrix();
    glColor3f(0.9f, 0.5f, 0.5f);
    glTranslatef(x, 0.05f, z);
    glRotatef(static_cast<float>(angle), 0, 1, 0);
    solidSphere(kBallRadius, 20, 20);
    glPopMatrix();
}
