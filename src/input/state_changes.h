#pragma once
#include "input_state.h"

// `states` after a poll whose devices gave `seen`, where the poll before gave `previous`: a member is
// switched on where it newly appeared, off where it went away, and left as it is everywhere else.
TInputStates statesAfterPoll(TInputStates states, const TInputStates& previous, const TInputStates& seen);
