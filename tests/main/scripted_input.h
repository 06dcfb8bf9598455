#pragma once
// An input device for the game's input component that holds, at each poll, the next states of its
// script, and nothing once the script has run out.
#include <cstddef>
#include <vector>

#include "input/custom_input.h"

class ScriptedInput : public TCustomInput {
public:
    std::vector<TInputStates> script;
    std::size_t polls = 0;

protected:
    TInputStates read() override { return polls < script.size() ? script[polls++] : (++polls, TInputStates{}); }
};
