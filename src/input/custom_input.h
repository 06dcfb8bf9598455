#pragma once
#include "input_state.h"

// One input device of the input component. Each poll replaces `deviceStates` with what the device
// holds now; a disabled device, or one polled while the window is not in front, holds nothing.
class TCustomInput {
public:
    virtual ~TCustomInput() = default;

    bool Enabled = true;
    bool BindInputStates = true;  // whether `deviceStates` counts towards the component's states
    bool ForceFeedback = false;   // no effects are ever played

    TInputStates deviceStates;

    void Update(bool windowInFront) { deviceStates = Enabled && windowInFront ? read() : TInputStates{}; }

protected:
    virtual TInputStates read() = 0;
};
