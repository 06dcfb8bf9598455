#include "input/joystick_mapping.h"

#include <gtest/gtest.h>

#include "input_states_printer.h"

namespace {

using S = InputState;

struct AxisCase {
    int value, min, max, deadZone, range;
    int expected;
};

TEST(JoystickMapping, AxisPositionTable) {
    const AxisCase cases[] = {
        // SDL's reported range, with the game's dead zone and range. Its middle is -0.5, and half
        // way to either end lies between 16383 and 16384, and between -16384 and -16385.
        {0, -32768, 32767, 50, 1000, 0},
        {-1, -32768, 32767, 50, 1000, 0},
        {16383, -32768, 32767, 50, 1000, 0},
        {16384, -32768, 32767, 50, 1000, 1},
        {-16384, -32768, 32767, 50, 1000, 0},
        {-16385, -32768, 32767, 50, 1000, -1},
        {24575, -32768, 32767, 50, 1000, 500},
        {-24576, -32768, 32767, 50, 1000, -500},
        {32767, -32768, 32767, 50, 1000, 1000},
        {-32768, -32768, 32767, 50, 1000, -1000},
        // A range of 0 .. 100: exactly half way (75, 25) is still inside the dead zone.
        {50, 0, 100, 50, 1000, 0},
        {75, 0, 100, 50, 1000, 0},
        {76, 0, 100, 50, 1000, 40},
        {25, 0, 100, 50, 1000, 0},
        {24, 0, 100, 50, 1000, -40},
        {100, 0, 100, 50, 1000, 1000},
        {0, 0, 100, 50, 1000, -1000},
        {150, 0, 100, 50, 1000, 1000},  // beyond the reported range: held at the end
        {-5, 0, 100, 50, 1000, -1000},
        // Other dead zones and ranges.
        {1, -100, 100, 0, 1000, 10},
        {-1, -100, 100, 0, 1000, -10},
        {0, -100, 100, 0, 1000, 0},
        {100, -100, 100, 0, 10, 10},
        {32767, -32768, 32767, 100, 1000, 0},
        {5, 5, 5, 50, 1000, 0},  // no travel at all
    };
    for (const AxisCase& c : cases)
        EXPECT_EQ(axisPosition({c.value, c.min, c.max}, c.deadZone, c.range), c.expected)
            << c.value << " in " << c.min << " .. " << c.max << ", dead zone " << c.deadZone << "%, range "
            << c.range;
}

TEST(JoystickMapping, SignsGiveDirections) {
    const struct {
        int x, y;
        TInputStates expected;
    } cases[] = {
        {0, 0, {}},
        {-1, 0, {S::Left}},
        {1, 0, {S::Right}},
        {0, -1, {S::Up}},
        {0, 1, {S::Down}},
        {-1000, 1000, {S::Left, S::Down}},
        {1000, -1000, {S::Right, S::Up}},
    };
    for (const auto& c : cases) EXPECT_EQ(joystickStates(c.x, c.y, 0), c.expected) << c.x << ", " << c.y;
}

TEST(JoystickMapping, ButtonNSetsButtonN) {
    EXPECT_EQ(joystickStates(0, 0, (1u << 0) | (1u << 5) | (1u << 8) | (1u << 31)),
              (TInputStates{S::Button1, S::Button6, S::Button9, S::Button32}));
    TInputStates all;
    for (int b = 1; b <= 32; ++b) all.include(buttonState(b));
    EXPECT_EQ(joystickStates(0, 0, 0xFFFFFFFFu), all);
}

}  // namespace
