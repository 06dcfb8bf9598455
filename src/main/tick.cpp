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

// The window's sizes that place the views and size the buffer, and how many frames in a row, up to
// the last one swapped, were drawn whole at them by passes nothing interrupted.
struct FrameSizes {
    int width = 0, height = 0, clientWidth = 0, clientHeight = 0;
    bool operator==(const FrameSizes&) const = default;
};
FrameSizes sizesOfLastFrames;
int wholeFramesAtSizes = 0;

FrameSizes sizesOf(const Picture& p) { return {p.width, p.height, p.clientWidth, p.clientHeight}; }

void noteFrameDrawn(const Picture& picture, bool wholeViewsDrawn) {
    const FrameSizes sizes = sizesOf(picture);
    wholeFramesAtSizes = !wholeViewsDrawn ? 0 : sizes == sizesOfLastFrames ? wholeFramesAtSizes + 1 : 1;
    sizesOfLastFrames = sizes;
}

void forgetFramesDrawn() {
    wholeFramesAtSizes = 0;
    lastPresented.reset();
}

// Clears what this frame's views can draw on, or the whole window.
//
// Nothing drawn ever lies above the horizon, the row in the middle of each view. Every transform is
// on the projection matrix; the chase camera's eye is at height 0.1 and looks level (eye and centre
// at the same height, up +y), so the eye's y is the world's height less 0.1, times the up vector's
// length (1 to rounding), whatever the heading. Everything drawn lies lower than 0.1: the teapot
// within the hull of its control points, whose highest (model height 3.15, placed at scale 0.025
// after a shift of -1.5, lifted 0.035) is at 0.035 + 0.025 x 1.65 = 0.07625; the balls' vertices
// on spheres of radius 0.007 about height 0.05, at most 0.057; the floor at 0. After clipping to the near (0.1) and far
// (10) planes every point of a primitive is a mix of points in front of the eye, so its eye y is
// at most -0.024 and its distance at most 10: its normalised y is at most -0.024 x cot(22.5)/10 < 0
// (the aspect, taken from the whole window, scales x only), far beyond any rounding of the
// matrices. The viewport maps normalised y 0 to row q + 1.5q, so every fragment's centre lies below
// that: a fragment in row r has r + 0.5 < q + 1.5q plus the rasteriser's snapping of vertices to
// its sub-pixel grid (under 1/16 pixel), so r <= q + ceil(1.5q) - 1. Clipping keeps fragments
// inside the viewport, rows q up. Rows [q, q + ceil(1.5q) + 1), one row of margin, are cleared
// across the whole width; the rest of the window keeps the clear colour of earlier frames.
//
// That holds only where the back buffer holds what earlier frames drawn the same way left there:
// after two swaps at the window's present sizes with nothing touching the window or its buffers
// (a resize gives a new buffer of undefined contents one frame late, an expose, a context made
// current) and two frames drawn whole at the same sizes by passes nothing interrupted (a message
// opened during a pass can leave other matrices, even a reset projection, to its rest). Otherwise,
// and for the first frames, the whole window is cleared.
void clearForViews(const TForm1& form, const Picture& picture, int q) {
    const bool lowerPartsOnly = wholeFramesAtSizes >= 2 && sizesOf(picture) == sizesOfLastFrames &&
                                platform::backBufferKeptAtSize(form.GetDC());
    if (!lowerPartsOnly) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const int rows = static_cast<int>(std::ceil(1.5 * q)) + 1;
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, q, picture.clientWidth, rows);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

}  // namespace

void TForm1::TimerTimer(platform::TObject*) {
    // Until the world set-up has run to its end (a box it opened can run ticks, a file error can
    // stop it for good) there is nothing to move or draw.
    if (!worldComplete()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::swapBuffers(GetDC());
        forgetFramesDrawn();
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
    int q = Height() / 5, h = Width() / 2;
    clearForViews(*this, picture, q);
    // The renderer's threads rasterise what has been sent at each flush while this thread goes on
    // sending the rest: the clear, then the right view, overlap the sending of what follows.
    glFlush();
    glPushMatrix();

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
    noteFrameDrawn(picture, wholeViewsDrawn);
    if (wholeViewsDrawn)
        lastPresented = picture;
    else
        lastPresented.reset();
}
