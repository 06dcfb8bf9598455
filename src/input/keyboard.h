#pragma once
#include "custom_input.h"
#include "key_assigns.h"

// The keyboard, read through the bindings in `Assigns`.
class TKeyboard : public TCustomInput {
public:
    TKeyAssigns Assigns = gameKeyAssigns();

protected:
    TInputStates read() override;
};
