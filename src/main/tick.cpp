#include <GL/gl.h>
#include <GL/glu.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "form1.h"
#include "heading.h"
#include "platform/forms/dialogs.h"
#include "platform/opengl/frame_on_screen.h"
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

// Everything a tick's picture depends on beyond the fixed world: the teapots' poses, their balls,
// the window's sizes and the boxes open over it. Two ticks with equal pictures draw the same pixels.
struct Picture {
    struct Pose {
        std::int32_t angle;
        std::uint32_t x, z;  // the floats' bits: a pose is the same only to the last bit
        std::uint8_t ballActive;
        bool operator==(const Pose&) const = default;
    };
    Pose right, left;
    int width, height, clientWidth, clientHeight, openBoxes;
    bool operator==(const Picture&) const = default;

    bool ballInFlight() const { return right.ballActive == 1 || left.ballActive == 1; }
};

Picture::Pose poseOf(const Tpot& pot) {
    return {pot.angle, std::bit_cast<std::uint32_t>(pot.x), std::bit_cast<std::uint32_t>(pot.z), pot.shot->active};
}

Picture pictureOf(const TForm1& form) {
    return {poseOf(*rightPot), poseOf(*leftPot), form.Width(), form.Height(), form.ClientWidth(), form.ClientHeight(),
            platform::OpenMessageBoxes()};
}

// The picture of the last frame the tick presented, when there is one.
std::optional<Picture> lastPresented;

// A tick may leave out its drawing when none of it would show: with no ball in flight (its flight
// is part of the drawing pass), while the window cannot be seen at all, or while the window still
// shows the frame of a tick with the very same picture.
bool drawingShowsNothingNew(const TForm1& form, const Picture& now) {
    if (now.ballInFlight()) return false;
    if (!platform::windowCanBeSeen(form.GetDC())) return true;
    return now == lastPresented && platform::lastFrameStillShown(form.GetDC());
}

// The passes the tick has begun, nested ones included.
unsigned passesBegun = 0;

}  // namespace

void TForm1::TimerTimer(platform::TObject*) {
    // Until the world set-up has run to its end (a box it opened can run ticks, a file error can
    // stop it for good) there is nothing to move or draw.
    if (!worldComplete()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::swapBuffers(GetDC());
        lastPresented.reset();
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

    const Picture picture = pictureOf(*this);
    if (drawingShowsNothingNew(*this, picture)) return;

    const unsigned pass = ++passesBegun, resizes = resizesHandled;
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
    // A message opened during the pass ran ticks and perhaps a resize underneath it, which left
    // other viewports and matrices to the rest of the pass: what that frame drew is not known.
    const bool wholeViewsDrawn = pass == passesBegun && resizes == resizesHandled;
    if (wholeViewsDrawn)
        lastPresented = picture;
    else
        lastPresented.reset();
}
