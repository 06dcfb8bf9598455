#pragma once
#include <memory>

#include "custom_input.h"
#include "platform/devices/input_devices.h"

// The joystick number `ID`, opened once; without one it holds nothing.
class TJoystick : public TCustomInput {
public:
    int ID = 0;
    bool AutoCenter = true;  // the device's centring spring is left as it is
    // Dead zones in percent of the travel from the centre to either end; ranges in axis units.
    int DeadZoneX = 50, DeadZoneY = 50, DeadZoneZ = 50;
    int RangeX = 1000, RangeY = 1000, RangeZ = 1000;

    // Opens the joystick `ID` among those attached now, if there is one. Later calls change nothing.
    void Open();
    void Close() { device_.reset(); }
    // Whether a device is open, to be read at each poll.
    bool opened() const { return device_ && device_->opened(); }

protected:
    TInputStates read() override;

private:
    std::unique_ptr<platform::JoystickDevice> device_;
    bool openTried_ = false;
};
