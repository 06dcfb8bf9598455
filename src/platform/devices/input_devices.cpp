#include "platform/devices/input_devices.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/forms/open_message_boxes.h"  // a box open over the window takes its input

namespace platform {

bool windowIsInFront(void* window) {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus && focus == static_cast<SDL_Window*>(window) && OpenMessageBoxes() == 0;
}

namespace {

bool joysticksUp() { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }

}  // namespace

JoystickDevice::JoystickDevice(int index) {
    if (!joysticksUp()) return;
    // SDL otherwise drops stick movements made while none of our windows has the focus, and its
    // position would stay stale after the window comes back to the front. Whether input counts
    // while the window is not in front is decided by the caller.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_JoystickUpdate();
    if (index < 0 || index >= SDL_NumJoysticks()) return;
    joystick_ = SDL_JoystickOpen(index);
}

JoystickDevice::~JoystickDevice() {
    // After SDL has shut down, it has closed the device itself and the handle is gone.
    if (joystick_ && joysticksUp()) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
}

bool JoystickDevice::read(JoystickReading& reading) {
    if (!joystick_ || !joysticksUp()) return false;
    auto* joystick = static_cast<SDL_Joystick*>(joystick_);
    // Joystick events are switched off so that the message loop can sleep: the device state is
    // brought up to date here, at each read.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick)) return false;

    JoystickReading now;
    const int axes = SDL_JoystickNumAxes(joystick);
    if (axes > 0) now.x.value = SDL_JoystickGetAxis(joystick, 0);
    if (axes > 1) now.y.value = SDL_JoystickGetAxis(joystick, 1);
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(joystick, b)) now.buttons |= std::uint32_t{1} << b;
    reading = now;
    return true;
}

}  // namespace platform
