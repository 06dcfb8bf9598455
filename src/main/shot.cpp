/*
 * Copies a teapot's pose into its ball, then steps it along that fixed heading.
 */
#include "shot.h"

#include <cmath>

#include "heading.h"
#include "pot.h"

namespace {
constexpr long double kStep = 0.03L;
}

void tshoot::fire(const Tpot& pot) {
    x = pot.x;
    z = pot.z;
    angle = pot.angle;
    active = 1;
}

void tshoot::advance() {
    // Heading 90 adds 0.03 to x.
    x = static_cast<float>(x + std::sin(radians(angle)) * kStep);
    z = static_cast<float>(z + std::cos(radians(angle)) * kStep);
}

void tshoot::clear() { active = 0; }
