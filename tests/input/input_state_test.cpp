/*
 * Checks that a set of input states keeps one bit per member, that the member numbers follow the
 * expected layout, and that union, comparison and removal work on whole sets.
 */
#include "input/input_state.h"

#include <gtest/gtest.h>

#include "input_states_printer.h"

namespace {

TEST(InputStates, EachMemberIsOneBitOfItsByte) {
    for (int i = 0; i < kInputStateCount; ++i) {
        const auto s = static_cast<InputState>(i);
        TInputStates set;
        set.include(s);
        // Member 35, for example, belongs in byte 4 as bit 3, value 8; the other four bytes must
        // stay 0.
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(set.bytes()[b], b == i / 8 ? 1 << (i % 8) : 0) << "member " << i << ", byte " << b;
        for (int j = 0; j < kInputStateCount; ++j) EXPECT_EQ(set.contains(static_cast<InputState>(j)), i == j);
        set.exclude(s);
        EXPECT_TRUE(set.empty()) << "member " << i;
    }
}

// Buttons count from 1 and follow four directions, so button n has number n + 3: 1 gives 4, 32
// gives 35.
TEST(InputStates, ButtonsFollowTheDirections) {
    EXPECT_EQ(static_cast<int>(InputState::Up), 0);
    EXPECT_EQ(static_cast<int>(InputState::Right), 3);
    EXPECT_EQ(buttonState(1), InputState::Button1);
    EXPECT_EQ(static_cast<int>(InputState::Button1), 4);
    EXPECT_EQ(buttonState(32), InputState::Button32);
    EXPECT_EQ(static_cast<int>(InputState::Button32), 35);
}

TEST(InputStates, UnionAndEquality) {
    const TInputStates a{InputState::Up, InputState::Button32};
    const TInputStates b{InputState::Button32, InputState::Button5};
    const TInputStates both = a | b;
    EXPECT_EQ(both, (TInputStates{InputState::Up, InputState::Button5, InputState::Button32}));
    EXPECT_NE(both, a);
    TInputStates c = a;
    c |= TInputStates{};
    EXPECT_EQ(c, a);
    c.exclude(InputState::Down);  // not a member: no change
    EXPECT_EQ(c, a);
    EXPECT_TRUE(TInputStates{}.empty());
    EXPECT_FALSE(a.empty());
}

}  // namespace
