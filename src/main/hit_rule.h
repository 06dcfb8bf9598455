#pragma once
#include "pot.h"
#include "shot.h"

// A ball hits a teapot when it is strictly closer than this to the teapot's centre, in the floor plane.
constexpr long double kHitRadius = 0.067L;

// The distance, from the stored positions, in extended precision.
long double distanceBetween(const tshoot& ball, const Tpot& pot);
bool hits(const tshoot& ball, const Tpot& pot);

// What a hit does before its message is shown: the ball that hit is cleared and the teapot it hit
// is put on a random spot, x drawn first, then z, so passes run under the message see no hit.
void hitReaction(tshoot& ball, Tpot& pot);
