#include "ball_reach.h"

#include <algorithm>
#include <cmath>

#include "chase_camera.h"
#include "heading.h"
#include "hit_rule.h"
#include "pot.h"

namespace {

// The square's edge, as the teapots' floats hold it.
const long double kSquare = static_cast<float>(kArenaEdge);

// Room for the float rounding of the cameras' matrices and of the clip coordinates at these
// distances, which stays below 1e-4: a ball flies it in a sixth of a tick.
constexpr long double kMargin = 0.01L;

// How far a coordinate lies outside the square's band along its axis.
long double gap(float c) { return std::max(0.0L, std::fabs(static_cast<long double>(c)) - kSquare); }

// Whether a coordinate that one step takes from `now` to `next` never comes nearer the square's band
// again: it is inside the band, moves away from it, or stays where it is.
bool neverNearer(float now, float next) { return !(now > kSquare && next < now) && !(now < -kSquare && next > now); }

}  // namespace

long double reachFromTheSquare(long double aspect) {
    // A point that a view shows lies at a depth d from near to far ahead of its camera and at most
    // d * aspect * tan(fov / 2) to the side (the views look level, so both are in the floor plane),
    // and the camera stands kBehind behind its teapot: from the teapot, d - kBehind ahead and as far
    // to the side. The farthest are the far plane's corners; a teapot on the square's corner or edge
    // facing the right way brings them as far from the square as that, and no farther. The ball
    // shows where its sphere reaches into the view; the hit radius is far shorter.
    const long double side = chase::kFar * aspect * std::tan(chase::kFieldOfView / 2 / 180 * kPi);
    const long double view = std::hypot(chase::kFar - chase::kBehind, side) + kBallRadius;
    return std::max(view, kHitRadius) + kMargin;
}

bool outOfReachForGood(const tshoot& ball, int width, int height) {
    // A window with no height gives no aspect that a reach can be found for.
    if (width <= 0 || height <= 0 || !std::isfinite(ball.x) || !std::isfinite(ball.z)) return false;
    // Each step adds the same amount to each coordinate (the heading stays as it was fired) and rounds
    // to float, and rounding keeps the order: each coordinate moves the same way at every step, or,
    // if a step leaves it where it was, never moves again. One step shows which. When both
    // coordinates never come nearer the square's band, the distance from the square never shrinks,
    // and a ball beyond the reach now is beyond it at every hit test to come (made before each step)
    // and in every drawing (after it). A fired ball starts on its teapot, inside the square, so none
    // of the game's balls ever comes nearer: for them only the distance decides.
    tshoot next = ball;
    next.advance();
    if (!neverNearer(ball.x, next.x) || !neverNearer(ball.z, next.z)) return false;
    return std::hypot(gap(ball.x), gap(ball.z)) > reachFromTheSquare(static_cast<long double>(width) / height);
}
