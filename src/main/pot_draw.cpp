#include <GL/gl.h>

#include "heading.h"
#include "pot.h"
#include "shapes/sphere.h"
#include "shapes/teapot.h"
#include "shot.h"
#include "texture/texture.h"

// Both draw on the current matrix (the game keeps every transform on the projection matrix).

void Tpot::draw() {
    glPushMatrix();
    glColor3f(1, 1, 1);
    glTranslatef(x, 0.035f, z);
    // The model's spout points along +x; turned by heading - 90 it points along the heading.
    glRotatef(static_cast<float>(wrappingSub(angle, 90)), 0, 1, 0);
    tex->enable();
    solidTeapot(0.05);
    tex->disable();
    glPopMatrix();
}

void tshoot::draw() {
    // Untextured: the last teapot drawn switched texturing off.
    glPushMatrix();
    glColor3f(0.9f, 0.5f, 0.5f);
    glTranslatef(x, 0.05f, z);
    glRotatef(static_cast<float>(angle), 0, 1, 0);
    solidSphere(0.007, 20, 20);
    glPopMatrix();
}
