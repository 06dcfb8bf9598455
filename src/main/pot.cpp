#include "pot.h"

#include <cmath>

#include "heading.h"

namespace {
constexpr long double kStep = 0.02L;
}  // namespace

void Tpot::turnRight() { angle = wrappingSub(angle, 1); }

void Tpot::turnLeft() { angle = wrappingAdd(angle, 1); }

void Tpot::moveForward() {
    x = static_cast<float>(x + std::sin(radians(angle)) * kStep);
    z = static_cast<float>(z + std::cos(radians(angle)) * kStep);
}

void Tpot::moveBackward() {
    x = static_cast<float>(x - std::sin(radians(angle)) * kStep);
    z = static_cast<float>(z - std::cos(radians(angle)) * kStep);
}

void Tpot::clamp() {
    // Written as "not below or equal" so that a NaN position is also put back on the edge.
    if (!(x <= kArenaEdge)) x = static_cast<float>(kArenaEdge);
    if (x < -kArenaEdge) x = static_cast<float>(-kArenaEdge);
    if (!(z <= kArenaEdge)) z = static_cast<float>(kArenaEdge);
    if (z < -kArenaEdge) z = static_cast<float>(-kArenaEdge);
}
