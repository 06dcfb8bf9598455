#pragma once
#include <ostream>

#include "input/input_state.h"

// Shows a set of input states in test failures as the numbers of its members: { 0 4 }.
inline void PrintTo(const TInputStates& states, std::ostream* out) {
    *out << "{";
    for (int i = 0; i < kInputStateCount; ++i)
        if (states.contains(static_cast<InputState>(i))) *out << " " << i;
    *out << " }";
}
