#pragma once
#include <vector>

#include "custom_input.h"
#include "input_state.h"
#include "joystick.h"
#include "keyboard.h"
#include "mouse.h"
#include "platform/forms/object.h"

namespace platform {
class TForm;
}

// The input component: folds the joystick, the keyboard and the mouse into the 36 logical input
// states. It reads the devices only when Update is called, and only while its form is in front.
class TDXInput : public platform::TComponent {
public:
    // The owning form registers it among its components; the devices are opened once the form's
    // settings are loaded.
    explicit TDXInput(platform::TForm& owner) : owner_(owner) {}
    ~TDXInput() override;
    TDXInput(const TDXInput&) = delete;
    TDXInput& operator=(const TDXInput&) = delete;

    bool ActiveOnly = true;      // read only while the form's window is in front
    bool UseDirectInput = true;  // there is one way to reach the devices here; kept as stored

    TJoystick Joystick;
    TKeyboard Keyboard;
    TMouse Mouse;
    // Devices added beside the built-in ones (none in the game), polled after them in this order.
    std::vector<TCustomInput*> AddedDevices;

    // The states on now, and the union of the bound devices' states at the previous poll.
    TInputStates states;
    TInputStates previousStates;

    // Opens the keyboard and joystick `Joystick.ID` once, then polls.
    void Loaded() override;

    // Polls every device and switches on or off the states whose union changed since the last poll.
    void Update();

private:
    platform::TForm& owner_;
    bool initialised_ = false;
};
