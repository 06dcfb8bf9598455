#pragma once
#include <cstdint>
// A joystick made in software through SDL's virtual joystick driver: a real device that the input
// layer finds, opens and reads like a plugged-in one. Attached on construction (the joystick
// subsystem must be running), detached on destruction.
class VirtualJoystick {
public:
    static constexpr int kAxes = 3;  // X, Y, Z
    static constexpr int kButtons = 32;
    static constexpr int kHats = 1;

    VirtualJoystick();
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool attached() const;
    // Its index among the attached joysticks, -1 once detached.
    int deviceIndex() const;

    void setAxis(int axis, int value);  // axis 0 X, 1 Y, 2 Z; -32768 .. 32767
    void setButton(int button, bool pressed);  // buttons 1 .. 32
    void setHat(std::uint8_t position);  // SDL_HAT_* bits
    // Stick and hat centred, every button up.
    void centre();
    // Unplugs the device; the handles opened on it stay valid but read nothing.
    void detach();

private:
    void* joystick_ = nullptr;  // SDL_Joystick*
    int instance_ = -1;
};
