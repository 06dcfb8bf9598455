#pragma once
// The tick's drawing by the tests' own steps, every teapot whole: the reference a tick's frame is
// compared with. Draws into the game's window (Form1) with its world.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "main/form1.h"
#include "main/heading.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "shapes/teapot.h"
#include "texture/texture.h"

// The chase camera as the tick's steps give it.
inline void chaseCamera(const Tpot& pot, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(static_cast<long double>(width) / height), 0.1, 10);
    long double a = radians(pot.angle);
    gluLookAt(static_cast<double>(pot.x - 0.4L * std::sin(a)), 0.1, static_cast<double>(pot.z - 0.4L * std::cos(a)),
              pot.x, 0.1, pot.z, 0, 1, 0);
}

// A teapot drawn as the game places it, every triangle of the model, whatever the camera.
inline void wholeTeapot(const Tpot& pot) {
    glPushMatrix();
    glColor3f(1, 1, 1);
    glTranslatef(pot.x, 0.035f, pot.z);
    glRotatef(static_cast<float>(wrappingSub(pot.angle, 90)), 0, 1, 0);
    pot.tex->enable();
    solidTeapot(0.05);
    pot.tex->disable();
    glPopMatrix();
}

// The floor: the floor image tiled 200 times along each side.
inline void plainFloor() {
    glColor3f(1, 1, 1);
    floorTexture->enable();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-10, 0, -10);
    glTexCoord2f(0, 200);
    glVertex3f(-10, 0, 10);
    glTexCoord2f(200, 200);
    glVertex3f(10, 0, 10);
    glTexCoord2f(200, 0);
    glVertex3f(10, 0, -10);
    glEnd();
    floorTexture->disable();
}

// The scene of one view in the scene routine's order, by this test's own steps: both teapots whole
// (none left out, none in part), the balls in flight flown on and drawn (no pose comes near a hit),
// the floor.
inline void plainScene() {
    wholeTeapot(*rightPot);
    wholeTeapot(*leftPot);
    for (tshoot* ball : {rightPot->shot, leftPot->shot}) {
        if (ball->active != 1) continue;
        ball->advance();
        ball->draw();
    }
    plainFloor();
}

// The tick's drawing step for step: the whole window cleared, then each view's viewport, chase
// camera and plain scene, in OpenGL's own texture environment (each texel times the current colour).
inline void plainDrawing() {
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    const int w = Form1->Width(), h = Form1->Height(), q = h / 5, half = w / 2;
    glViewport(half, q, half, 3 * q);
    chaseCamera(*rightPot, w, h);
    plainScene();
    glViewport(0, q, half, 3 * q);
    chaseCamera(*leftPot, w, h);
    plainScene();
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}
