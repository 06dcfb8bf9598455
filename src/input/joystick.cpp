#include "joystick.h"

#include "joystick_mapping.h"

void TJoystick::Open() {
    if (openTried_) return;
    openTried_ = true;
    device_ = std::make_unique<platform::JoystickDevice>(ID);
}

TInputStates TJoystick::read() {
    platform::JoystickReading reading;
    // A failed read holds nothing this time; the next poll tries again.
    if (!device_ || !device_->read(reading)) return {};
    return joystickStates(axisPosition(reading.x, DeadZoneX, RangeX), axisPosition(reading.y, DeadZoneY, RangeY),
                          reading.buttons);
}
