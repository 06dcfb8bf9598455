#include "input/state_changes.h"

#include <gtest/gtest.h>

#include <vector>

#include "input_states_printer.h"

namespace {

using S = InputState;

// Polls in a row, each with the union the devices gave, starting from empty sets.
TEST(StateChanges, StatesFollowTheUnionPollByPoll) {
    const std::vector<TInputStates> polls = {
        {}, {S::Up}, {S::Up, S::Button1}, {S::Button1}, {S::Button1, S::Button32}, {}, {}, {S::Left, S::Right},
    };
    TInputStates states, previous;
    for (std::size_t n = 0; n < polls.size(); ++n) {
        states = statesAfterPoll(states, previous, polls[n]);
        previous = polls[n];
        EXPECT_EQ(states, polls[n]) << "poll " << n;
    }
}

TEST(StateChanges, OnlyMembersWhoseUnionChangedAreTouched) {
    // `states` disagreeing with the previous union (as if written from outside) keeps its own value
    // wherever the union did not change.
    const TInputStates previous{S::Up, S::Button2};
    const TInputStates states{S::Button2, S::Button20};  // Up off, Button20 on
    EXPECT_EQ(statesAfterPoll(states, previous, previous), states);
    // Up goes away (already off), Button3 arrives, Button20 unchanged and still on.
    EXPECT_EQ(statesAfterPoll(states, previous, {S::Button2, S::Button3}),
              (TInputStates{S::Button2, S::Button3, S::Button20}));
    // Button20 arriving and then going away switches it off.
    const TInputStates on = statesAfterPoll(states, previous, {S::Up, S::Button2, S::Button20});
    EXPECT_TRUE(on.contains(S::Button20));
    EXPECT_FALSE(on.contains(S::Up));
    EXPECT_FALSE(statesAfterPoll(on, {S::Up, S::Button2, S::Button20}, {S::Up, S::Button2}).contains(S::Button20));
}

}  // namespace
