#include <GL/gl.h>

#include "form1.h"
#include "hit_rule.h"
#include "platform/forms/dialogs.h"
#include "pot.h"
#include "shot.h"
#include "texture/texture.h"
#include "world.h"

namespace {

// A ball in flight: the hit test against the other teapot, then its step and its drawing, whether
// it hit or not. The message box runs ticks underneath it, so the reaction comes first.
void flyBall(tshoot& ball, Tpot& target, const char* winMessage) {
    if (ball.active != 1) return;
    if (hits(ball, target)) {
        hitReaction(ball, target);
        platform::ShowMessage(winMessage);
    }
    ball.advance();
    ball.draw();
}

void drawFloor() {
    glColor3f(1, 1, 1);
    floorTexture->enable();
    // The floor image is tiled 200 times along each side by the texture's repeat wrapping.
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

}  // namespace

void TForm1::drawscene() {
    rightPot->draw();
    leftPot->draw();
    flyBall(*rightPot->shot, *leftPot, "Right teapot win");
    flyBall(*leftPot->shot, *rightPot, "Left teapot win");
    drawFloor();
}
