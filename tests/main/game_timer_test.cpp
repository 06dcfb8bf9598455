// The game's frame timer, as the main window arms it at launch, driven through a stepped copy of
// its own clock: the duel's pace is a tick every 10 ms while anything can change (here a ball is in
// flight; an idle game's timer rests, which the idle tests cover).
#include <gtest/gtest.h>

#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "support/stepped_clock.h"

namespace {

TEST(GameTimer, TicksEveryTenMillisecondsOfItsClock) {
    ASSERT_NE(Form1, nullptr);
    platform::TTimer& timer = Form1->Timer;
    timer.SetEnabled(false);
    const tshoot ball = *rightPot->shot;
    rightPot->shot->active = 1;
    auto steps = stepped::tickSteps(timer, [&] { timer.SetEnabled(true); }, 1000);
    *rightPot->shot = ball;
    EXPECT_EQ(steps, stepped::grid(10, 1000));
}

}  // namespace
