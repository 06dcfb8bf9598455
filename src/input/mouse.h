#pragma once
#include "custom_input.h"

// The mouse. It is off in the game's settings and has no bindings: it never holds a state.
class TMouse : public TCustomInput {
public:
    TMouse() {
        Enabled = false;
        BindInputStates = false;
    }

protected:
    TInputStates read() override { return {}; }
};
