/*
 * Wraps one SDL virtual joystick: attaches and opens it, sets its inputs, and detaches it. The
 * device is tracked by instance id, and its current index is looked up whenever one is needed.
 * Setters write through the handle opened in the constructor.
 */
#include "virtual_joystick.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

namespace {
SDL_Joystick* handle(void* p) { return static_cast<SDL_Joystick*>(p); }
}  // namespace

VirtualJoystick::VirtualJoystick() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, kAxes, kButtons, kHats);
    if (index < 0) throw std::runtime_error(std::string("cannot attach a virtual joystick: ") + SDL_GetError());
    // The index shifts as other joysticks come and go; the instance id does not.
    instance_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) {
        const std::string error = SDL_GetError();
        // A constructor that throws gets no destructor call, so the device is detached here. The
        // error text is copied first, since later SDL calls may replace it.
        SDL_JoystickDetachVirtual(index);
        throw std::runtime_error("cannot open the virtual joystick: " + error);
    }
}

VirtualJoystick::~VirtualJoystick() {
    detach();
    // Once the joystick subsystem is shut down, SDL has closed its joysticks itself.
    if (joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(handle(joystick_));
}

int VirtualJoystick::deviceIndex() const {
    if (instance_ < 0) return -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_) return i;
    return -1;
}

bool VirtualJoystick::attached() const { return deviceIndex() >= 0; }

void VirtualJoystick::setAxis(int axis, int value) {
    SDL_JoystickSetVirtualAxis(handle(joystick_), axis, static_cast<Sint16>(value));
}

void VirtualJoystick::setButton(int button, bool pressed) {
    // Buttons count from 1 here and from 0 in SDL: 1 becomes 0, 32 becomes 31.
    SDL_JoystickSetVirtualButton(handle(joystick_), button - 1, pressed ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualJoystick::setHat(std::uint8_t position) { SDL_JoystickSetVirtualHat(handle(joystick_), 0, position); }

void VirtualJoystick::centre() {
    for (int a = 0; a < kAxes; ++a) setAxis(a, 0);
    for (int b = 1; b <= kButtons; ++b) setButton(b, false);
    setHat(SDL_HAT_CENTERED);
}

void VirtualJoystick::detach() {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    const int index = deviceIndex();
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    // With no id left, deviceIndex() gives -1, so a repeated detach does nothing.
    instance_ = -1;
}
