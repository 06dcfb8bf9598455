#include "view_depth.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// Only a fragment's depth test reads the depth buffer, and the window never shows it: a pixel where
// no fragment lands this frame needs no depth, and a frame is the plain drawing (the whole buffer
// cleared, then both views) as long as every pixel a fragment can land on holds, when the fragment
// comes, the depth the plain drawing would have there. Clearing the depth of the whole window
// writes 4 bytes for every pixel, and the renderer's per-tile fill of them is bound by memory:
// about a fifth of the render threads' time at 2560 x 1440 (docs/performance.md).
//
// Where a view can draw. Every transform is on the projection matrix; the chase camera's eye is at
// height 0.1 and looks level (eye and centre at the same height, up +y), so a point's eye y is its
// height less 0.1, times the up vector's length (1 to rounding), whatever the heading. Everything
// drawn lies lower than 0.1: a teapot within the hull of its control points, whose highest (model
// height 3.15, shifted by -1.5 and scaled by 0.025, lifted 0.035) is at 0.07625; a ball's vertices
// on a sphere of radius 0.007 about height 0.05, at most 0.057; the floor at 0. Clipped to the near
// (0.1) and far (10) planes, every point of a primitive lies in front of the eye at a distance of at
// most 10 and at an eye y of at most -0.024, so its normalised y is at most -0.024 x cot(22.5) / 10
// < -0.005 (the aspect scales x only), far beyond any rounding of the matrices. With a depth
// buffer the renderer clips every primitive to the view volume's sides (no guard band), so its
// fragments lie in the viewport, rows q up; the viewport maps normalised y 0 to row q + 1.5q, so
// every fragment's centre lies below that, by more than the rasteriser's snapping of vertices to
// its sub-pixel grid (1/256 pixel): a fragment in row r has r + 0.5 < q + 1.5q, so r <= q +
// ceil(1.5q) - 1. The band of rows [q, q + ceil(1.5q) + 1), one row of margin, across the view's
// columns holds every fragment of the view, at every window size and in every pose: its depth is
// cleared just before the view draws (in the same scene of the renderer as the view's drawing, so
// that each tile's cleared depth is still in the cache when the view's fragments test against it).
// A scissored clear is drawn by Mesa as a quad at the clear depth, 1.0, which the renderer stores
// as the same all-ones value its fill writes. The bands are computed from the same sizes as the
// viewports, whatever size the renderer's buffer has.
//
// A box opened during a frame's drawing (a win message, when a ball hits) runs ticks nested in its
// loop, each drawing a frame of its own, and a resize under it resets the viewport to the whole
// window and the projection to none for the rest of the interrupted drawing, which then lands
// anywhere. So, kept exactly as the plain drawing has it:
// - before the first box of a frame's drawing, the depth outside the bands that frame has drawn so
//   far is cleared, as the plain drawing's whole clear left it;
// - a frame begun while another's drawing is under way clears its depth whole, as the plain drawing
//   does, so that after it too the depth is the plain drawing's everywhere;
// - after a box, no view of the interrupted frame clears its band: the plain drawing does not clear
//   again, and the depth already is its own everywhere.
namespace {

struct Band {
    int left, bottom, width, rows;
};

struct Drawing {
    bool depthWhole = false;  // cleared whole, or kept as the plain drawing's since a box
    std::vector<Band> bands;  // the bands cleared and drawn into so far
};

std::vector<Drawing> drawings;  // the frames whose drawing is under way, the innermost last

int rowsBelowHorizon(int q) { return static_cast<int>(std::ceil(1.5 * q)) + 1; }

// Far beyond any buffer's side; the renderer clips a scissor box to its buffer.
constexpr int kBeyond = INT_MAX / 4;

void clearDepthIn(int left, int bottom, int width, int height) {
    if (width <= 0 || height <= 0) return;
    glScissor(left, bottom, width, height);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace

void beginViewsDepth() {
    const bool nested = !drawings.empty();
    if (nested) glClear(GL_DEPTH_BUFFER_BIT);
    drawings.push_back({nested, {}});
}

void beforeViewDepth(int left, int q, int width) {
    if (drawings.empty()) return;
    Drawing& drawing = drawings.back();
    if (drawing.depthWhole) return;
    const Band band{left, q, width, rowsBelowHorizon(q)};
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    clearDepthIn(band.left, band.bottom, band.width, band.rows);
    glPopAttrib();
    drawing.bands.push_back(band);
}

void beforeBoxInViews() {
    if (drawings.empty()) return;
    Drawing& drawing = drawings.back();
    if (drawing.depthWhole) return;
    drawing.depthWhole = true;
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    if (drawing.bands.empty()) {
        clearDepthIn(0, 0, kBeyond, kBeyond);
    } else {
        // The views' bands share their rows and lie side by side: their union is one box.
        int left = kBeyond, right = 0;
        const int bottom = drawing.bands.front().bottom, top = bottom + drawing.bands.front().rows;
        for (const Band& b : drawing.bands) {
            left = std::min(left, b.left);
            right = std::max(right, b.left + b.width);
        }
        clearDepthIn(0, 0, kBeyond, bottom);
        clearDepthIn(0, top, kBeyond, kBeyond);
        clearDepthIn(0, bottom, left, top - bottom);
        clearDepthIn(right, bottom, kBeyond, top - bottom);
    }
    glPopAttrib();
}

void endViewsDepth() {
    if (!drawings.empty()) drawings.pop_back();
}
