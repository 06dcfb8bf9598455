#include <GL/gl.h>
#include <GL/glu.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "form1.h"
#include "heading.h"
#include "platform/opengl/frame_economy.h"
#include "platform/opengl/gl_context.h"
#include "pot.h"
#include "shot.h"
#include "world.h"

namespace {

// A third-person camera 0.4 behind the teapot, level with a point 0.1 above the floor, looking
// along its heading. The aspect is the whole window's, not the view's.
void chaseCamera(const Tpot& pot, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(static_cast<long double>(width) / height), 0.1, 10);
    long double a = radians(pot.angle);
    gluLookAt(static_cast<double>(pot.x - 0.4L * std::sin(a)), 0.1, static_cast<double>(pot.z - 0.4L * std::cos(a)),
              pot.x, 0.1, pot.z, 0, 1, 0);
}

// What the tick's frame shows of the world: the teapots' poses, to the last bit of their floats, and
// their balls. A ball in flight is flown on as it is drawn.
platform::Scene sceneOf(const Tpot& right, const Tpot& left) {
    platform::Scene scene;
    for (const Tpot* pot : {&right, &left}) {
        scene.key.insert(scene.key.end(), {static_cast<std::uint32_t>(pot->angle), std::bit_cast<std::uint32_t>(pot->x),
                                           std::bit_cast<std::uint32_t>(pot->z), pot->shot->active});
        scene.movesAsItIsDrawn |= pot->shot->active == 1;
    }
    return scene;
}

// Whether, after a tick that left its drawing out, every tick to come would move nothing and leave
// its drawing out too until the window system reports an event or a box opens or closes, so that
// the timer may leave them out. It holds when nothing is held, as the input component last saw it,
// and no joystick is open:
// - A tick moves something only for a state that is on. None is on, and none goes on at a poll
//   unless a device holds it (the union of the devices changes); the keyboard is read only while the
//   window has the keyboard focus and no box is open. A key goes down or up on it only with an event
//   sent to the window (a press or release, or the loss of the focus to another program's grab),
//   and the focus and the boxes change only with an event or a box opened or closed. An open
//   joystick is read, not waited on, so with one open the ticks go on.
// - No ball is in flight (one would have been drawn, and drawing it flies it), and none is fired:
//   firing is a state that is on. Nothing else moves the world.
// - This tick left its drawing out, so by the frame economy's rules the window shows its picture;
//   each thing that could undo that (the window's sizes, a box, an exposure, any change to the
//   window's state) is an event or a box, and the picture stays as it is while nothing moves.
bool nothingCanChangeUntilAnEvent(const TDXInput& ip) {
    return ip.states.empty() && ip.previousStates.empty() && !ip.Joystick.opened();
}

}  // namespace

void TForm1::TimerTimer(platform::TObject*) {
    // Until the world set-up has run to its end (a box it opened can run ticks, a file error can
    // stop it for good) there is nothing to move or draw.
    if (!worldComplete()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::swapBuffers(GetDC());
        return;
    }

    ip.Update();
    if (ip.states.contains(InputState::Right)) rightPot->turnRight();
    if (ip.states.contains(InputState::Left)) rightPot->turnLeft();
    if (ip.states.contains(InputState::Up)) {
        rightPot->moveForward();
        rightPot->clamp();
    }
    if (ip.states.contains(InputState::Down)) {
        rightPot->moveBackward();
        rightPot->clamp();
    }
    if (ip.states.contains(InputState::Button5)) rightPot->shot->fire(*rightPot);

    if (ip.states.contains(InputState::Button3)) leftPot->turnRight();
    if (ip.states.contains(InputState::Button4)) leftPot->turnLeft();
    ip.Update();
    if (ip.states.contains(InputState::Button1)) {
        leftPot->moveForward();
        leftPot->clamp();
    }
    if (ip.states.contains(InputState::Button2)) {
        leftPot->moveBackward();
        leftPot->clamp();
    }
    if (ip.states.contains(InputState::Button6)) leftPot->shot->fire(*leftPot);

    if (!showViews() && nothingCanChangeUntilAnEvent(ip)) Timer.RestUntilEvent();
}

bool TForm1::showViews() {
    const std::optional<platform::FramePass> pass = platform::frameToDraw(*this, sceneOf(*rightPot, *leftPot));
    if (!pass) return false;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The renderer's threads rasterise what has been sent at each flush while this thread goes on
    // sending the rest: the clear, then the right view, overlap the sending of what follows.
    glFlush();
    glPushMatrix();

    int q = Height() / 5, h = Width() / 2;
    glViewport(h, q, h, 3 * q);
    chaseCamera(*rightPot, Width(), Height());
    drawscene();
    glFlush();

    q = Height() / 5;
    h = Width() / 2;
    glViewport(0, q, h, 3 * q);
    chaseCamera(*leftPot, Width(), Height());
    drawscene();

    glPopMatrix();
    platform::swapBuffers(GetDC());
    platform::notePresented(*pass);
    return true;
}
