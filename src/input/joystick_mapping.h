#pragma once
#include <cstdint>

#include "input_state.h"
#include "platform/devices/input_devices.h"

// How a joystick reading becomes input states.

// The axis on -range .. +range about the middle of its reported span: 0 while the stick is within
// `deadZonePercent` percent of the travel from the middle to either end, beyond that growing
// linearly to +/-range at the ends. Any position past the dead zone reads at least 1 away from 0,
// so that it always gives a direction.
int axisPosition(const platform::JoystickAxis& axis, int deadZonePercent, int range);

// X < 0 Left, X > 0 Right, Y < 0 Up, Y > 0 Down; button b (bit b - 1) sets Button b.
TInputStates joystickStates(int x, int y, std::uint32_t buttons);
