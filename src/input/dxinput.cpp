/*
 * Merges what the devices hold into one set per poll, and passes it with the previous poll's set
 * to work out the new `states`.
 */
#include "dxinput.h"

#include "platform/devices/input_devices.h"
#include "platform/forms/form.h"
#include "state_changes.h"

TDXInput::~TDXInput() { Joystick.Close(); }

void TDXInput::Loaded() {
    if (initialised_) return;
    initialised_ = true;
    // The keyboard needs no opening: its state is always at hand.
    if (Joystick.Enabled) Joystick.Open();
    Update();
}

void TDXInput::Update() {
    const bool inFront = !ActiveOnly || platform::windowIsInFront(owner_.nativeWindow());
    TInputStates seen;
    auto poll = [&](TCustomInput* device) {
        // Runs even when the window is behind, which empties the device's states, so no held key
        // sticks.
        device->Update(inFront);
        if (device->BindInputStates) seen |= device->deviceStates;
    };
    TCustomInput* const devices[] = {&Joystick, &Keyboard, &Mouse};
    for (TCustomInput* device : devices) poll(device);
    for (TCustomInput* device : AddedDevices) poll(device);
    states = statesAfterPoll(states, previousStates, seen);
    // Must follow the comparison: stored earlier, `seen` would be compared with itself and no
    // change would show.
    previousStates = seen;
}
