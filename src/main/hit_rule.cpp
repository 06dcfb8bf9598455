/*
 * Tests a ball against a teapot across the floor and resets both after a hit.
 */
#include "hit_rule.h"

#include <cmath>

#include "platform/process/random.h"

long double distanceBetween(const tshoot& ball, const Tpot& pot) {
    // Widening one operand carries the whole subtraction out in long double.
    long double dx = static_cast<long double>(pot.x) - ball.x;
    long double dz = static_cast<long double>(pot.z) - ball.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool hits(const tshoot& ball, const Tpot& pot) { return distanceBetween(ball, pot) < kHitRadius; }

void hitReaction(tshoot& ball, Tpot& pot) {
    ball.clear();
    pot.x = static_cast<float>(platform::Random(18) - 9);
    pot.z = static_cast<float>(platform::Random(18) - 9);
}
