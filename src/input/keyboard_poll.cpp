/*
 * Tries a state's slots in order and stops at the first held key, so one key is enough to hold the
 * state.
 */
#include "keyboard_poll.h"

TInputStates heldKeyStates(const TKeyAssigns& assigns, const std::function<bool(int)>& keyIsDown) {
    TInputStates held;
    for (int i = 0; i < kInputStateCount; ++i) {
        const auto state = static_cast<InputState>(i);
        for (int slot = 0; slot < TKeyAssigns::kSlots; ++slot) {
            const std::int32_t code = assigns.code(state, slot);
            // The range is tested first, so keyIsDown never receives a code outside 1 to 255.
            if (code >= 1 && code <= 255 && keyIsDown(code)) {
                held.include(state);
                break;
            }
        }
    }
    return held;
}
