#pragma once
#include "shot.h"

// Where a ball can no longer be seen or hit anything. The teapots stand within the square of
// kArenaEdge (pot.h), and each view looks from a chase camera behind one of them (chase_camera.h),
// so all that either view can show, and all that a ball can hit, lies within a reach of that square.

// That reach, measured from the square in the floor plane, for a window whose outer size has this
// aspect (width / height): a ball farther than this from the square shows in no view, wherever the
// teapots stand and whichever way they face, and hits neither.
long double reachFromTheSquare(long double aspect);

// Whether `ball`, in flight, is out of that reach for good while the window's outer size is `width`
// x `height`: beyond it now, and none of the steps to come brings it nearer the square.
bool outOfReachForGood(const tshoot& ball, int width, int height);
