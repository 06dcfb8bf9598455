#pragma once
#include <functional>

#include "input_state.h"
#include "key_assigns.h"

// The states whose bound keys are held, `keyIsDown` telling whether a virtual-key code is down.
// Only codes 1 to 255 can be held; a slot holding 0 is skipped and the state's other slots still count.
TInputStates heldKeyStates(const TKeyAssigns& assigns, const std::function<bool(int)>& keyIsDown);
