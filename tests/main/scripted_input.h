#pragma once
// Scripted input for the game's input component: a device that holds, at each poll, the next states
// of its script, put in place of the keyboard and the joystick.
#include <cstddef>
#include <vector>

#include "input/custom_input.h"
#include "input/dxinput.h"

class ScriptedInput : public TCustomInput {
public:
    std::vector<TInputStates> script;  // one entry a poll; nothing held once it has run out
    std::size_t polls = 0;

    // Starts the script again from its first entry.
    void play(std::vector<TInputStates> states) {
        script = std::move(states);
        polls = 0;
    }

protected:
    TInputStates read() override {
        const std::size_t poll = polls++;
        return poll < script.size() ? script[poll] : TInputStates{};
    }
};

// For as long as it lives, `input` reads the scripted device alone, whether or not its window is in
// front; it starts with nothing held.
class ScriptedInputInPlace {
public:
    ScriptedInputInPlace(TDXInput& input, ScriptedInput& device) : input_(input) {
        input_.ActiveOnly = false;
        input_.Keyboard.Enabled = false;
        input_.Joystick.Enabled = false;
        input_.AddedDevices = {&device};
        input_.Update();
    }
    ~ScriptedInputInPlace() {
        input_.AddedDevices.clear();
        input_.ActiveOnly = true;
        input_.Keyboard.Enabled = true;
        input_.Joystick.Enabled = true;
    }
    ScriptedInputInPlace(const ScriptedInputInPlace&) = delete;
    ScriptedInputInPlace& operator=(const ScriptedInputInPlace&) = delete;

private:
    TDXInput& input_;
};
