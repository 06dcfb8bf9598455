/*
 * Compares two successive polls state by state and applies only their differences to a copy of the
 * caller's set.
 */
#include "state_changes.h"

TInputStates statesAfterPoll(TInputStates states, const TInputStates& previous, const TInputStates& seen) {
    for (int i = 0; i < kInputStateCount; ++i) {
        const auto s = static_cast<InputState>(i);
        // A state cleared elsewhere while its key stays held is in both polls, so it stays off
        // until a new press.
        if (seen.contains(s) && !previous.contains(s))
            states.include(s);
        else if (!seen.contains(s) && previous.contains(s))
            states.exclude(s);
    }
    return states;
}
