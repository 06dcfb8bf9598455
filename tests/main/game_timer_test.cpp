// The game's frame timer, as the main window arms it at launch, driven through a stepped copy of
// its own clock: the duel's pace is a tick every 10 ms.
#include <gtest/gtest.h>

#include "main/form1.h"
#include "support/stepped_clock.h"

namespace {

TEST(GameTimer, TicksEveryTenMillisecondsOfItsClock) {
    ASSERT_NE(Form1, nullptr);
    platform::TTimer& timer = Form1->Timer;
    timer.SetEnabled(false);
    auto steps = stepped::tickSteps(timer, [&] { timer.SetEnabled(true); }, 1000);
    EXPECT_EQ(steps, stepped::grid(10, 1000));
}

}  // namespace
