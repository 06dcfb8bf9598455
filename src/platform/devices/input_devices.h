#pragma once
#include <cstdint>
// Device access for the input component: whether its form's window may read input now, and the
// joystick.
namespace platform {

// True while `window` (the form's native window) has the keyboard focus and no message box is open:
// the only time the input devices are read for it.
bool windowIsInFront(void* window);

// One axis as the device reports it: the raw value and the range it moves in.
struct JoystickAxis {
    int value = 0;
    int min = -32768;
    int max = 32767;
};

// One reading of a joystick. `buttons` has bit b - 1 set while button b is held, buttons 1 to 32.
struct JoystickReading {
    JoystickAxis x, y;
    std::uint32_t buttons = 0;
};

// A joystick opened once and read on demand. It never waits for the device and reports nothing.
class JoystickDevice {
public:
    // Opens the joystick at `index` among those attached now; stays closed when there is none.
    explicit JoystickDevice(int index);
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    bool opened() const { return joystick_ != nullptr; }

    // The device's current position and buttons; false, leaving `reading` alone, when the device is
    // closed or cannot be read now (it was unplugged, or the joystick subsystem is down).
    bool read(JoystickReading& reading);

private:
    void* joystick_ = nullptr;  // SDL_Joystick*
};

}  // namespace platform
