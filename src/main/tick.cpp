#include <GL/gl.h>
#include <GL/glu.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "ball_reach.h"
#include "chase_camera.h"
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
    using namespace chase;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(static_cast<long double>(width) / height), kNear, kFar);
    long double a = radians(pot.angle);
    gluLookAt(static_cast<double>(pot.x - kBehind * std::sin(a)), kHeight,
              static_cast<double>(pot.z - kBehind * std::cos(a)), pot.x, kHeight, pot.z, 0, 1, 0);
}

// What the tick's frame shows of the world, in a window of outer size `width` x `height`: the
// teapots' poses, to the last bit of their floats, and their balls, with whether each ball in flight
// is out of reach for good. A ball in flight is flown on as it is drawn, and one within reach may
// show, so its frames are always drawn. One out of reach for good shows in no frame from now on,
// this one included (every place it takes from now on is out of reach), and never hits: a frame
// left out stops it unseen. Its key tells its frames apart from those drawn while it could show.
platform::Scene sceneOf(const Tpot& right, const Tpot& left, int width, int height) {
    platform::Scene scene;
    for (const Tpot* pot : {&right, &left}) {
        const tshoot& ball = *pot->shot;
        const bool inFlight = ball.active == 1;
        const bool gone = inFlight && outOfReachForGood(ball, width, height);
        scene.key.insert(scene.key.end(), {static_cast<std::uint32_t>(pot->angle), std::bit_cast<std::uint32_t>(pot->x),
                                           std::bit_cast<std::uint32_t>(pot->z), ball.active, gone});
        scene.movesAsItIsDrawn |= inFlight && !gone;
    }
    return scene;
}

// Whether no input state can go on at a poll until the window system reports an event or a box
// opens or closes: nothing is held, as the input component last saw it, and no joystick is open.
// - A tick moves something only for a state that is on. None is on, and none goes on at a poll
//   unless a device holds it (the union of the devices changes); the keyboard is read only while the
//   window has the keyboard focus and no box is open. A key goes down or up on it only with an event
//   sent to the window (a press or release, or the loss of the focus to another program's grab),
//   and the focus and the boxes change only with an event or a box opened or closed. An open
//   joystick is read, not waited on, so with one open the ticks go on.
//
// After a tick that left its drawing out, this is the rest of what lets the timer leave out every
// tick to come until such an event or box: none of them would change anything a player could see,
// then or later.
// - The tick left its drawing out, so by the frame economy's rules the window shows its picture;
//   each thing that could undo that (the window's sizes, a box, an exposure, any change to the
//   window's state) is an event or a box, and the picture stays as it is while nothing moves.
// - No ball in flight is within reach (sceneOf: drawing one flies it, so its frames are always
//   drawn), and none is fired: firing is a state that is on. Nothing else moves the world but the
//   flight of a ball out of reach for good (ball_reach.h).
// - Such a ball stops where it is while the ticks are left out. Had they run, it would have flown on
//   in no view and hit nothing; when the ticks come again it flies on from where it stopped, in no
//   view and hitting nothing, as the game does when its ticks come late: it flies a step a tick, not
//   a distance a second, and ticks that come late are never made up.
// - The reach is the one for the window's outer size now, which changes only with an event (a new
//   size, or a new frame round the window, which the window manager announces), and that event ends
//   the rest. A window made wider can then show a ball that this one could not: it shows it where it
//   stopped, as a game whose timer had let those ticks come after the event would show it. A reach
//   for every size the window could be given instead would keep the game awake with no bound: a
//   view sees farther the wider the window is for its height, and a window a thousand times wider
//   than high sees over 4,000 far, eleven minutes of flight.
bool inputStaysOffUntilAnEvent(const TDXInput& ip) {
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

    if (!showViews() && inputStaysOffUntilAnEvent(ip)) Timer.RestUntilEvent();
}

bool TForm1::showViews() {
    const std::optional<platform::FramePass> pass =
        platform::frameToDraw(GetDC(), {Width(), Height(), ClientWidth(), ClientHeight()},
                              sceneOf(*rightPot, *leftPot, Width(), Height()));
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
