#include "joystick_mapping.h"

#include <algorithm>

int axisPosition(const platform::JoystickAxis& axis, int deadZonePercent, int range) {
    const std::int64_t low = axis.min, high = axis.max;
    const std::int64_t span = high - low;
    const std::int64_t dead = std::clamp(deadZonePercent, 0, 100);
    if (span <= 0 || dead == 100 || range <= 0) return 0;
    // Twice the distance from the middle, so that the middle of an odd span stays an integer.
    const std::int64_t offset = 2 * std::clamp<std::int64_t>(axis.value, low, high) - (low + high);
    const std::int64_t distance = offset < 0 ? -offset : offset;  // 0 .. span
    const std::int64_t beyond = distance * 100 - dead * span;      // past the dead zone, in span / 100 units
    if (beyond <= 0) return 0;
    const std::int64_t outer = (100 - dead) * span;
    const std::int64_t magnitude = std::min<std::int64_t>((beyond * range + outer - 1) / outer, range);
    return static_cast<int>(offset < 0 ? -magnitude : magnitude);
}

TInputStates joystickStates(int x, int y, std::uint32_t buttons) {
    TInputStates states;
    if (x < 0) states.include(InputState::Left);
    if (x > 0) states.include(InputState::Right);
    if (y < 0) states.include(InputState::Up);
    if (y > 0) states.include(InputState::Down);
    for (int b = 1; b <= 32; ++b)
        if ((buttons >> (b - 1)) & 1) states.include(buttonState(b));
    return states;
}
