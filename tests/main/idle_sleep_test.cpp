// The idle game sleeps, and wakes for what a player does: the game's main window built as at
// launch, shown and in front, its own timer ticking; keys typed through XTEST. With nothing held and
// nothing in flight its timer comes to rest and runs no tick; a key pressed after a long idle spell
// moves the teapot in the very next tick, and a ball fired from idle flies on, tick after tick. Once
// the ball is out of reach for good the game rests again; a ball on its way back into reach keeps it
// awake, and so does a window made so wide that its views reach the ball again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <vector>

#include "main/ball_reach.h"
#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "support/desktop.h"
#include "support/hidden_game.h"

namespace {

const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);

using namespace std::chrono_literals;

// What each tick of the game's timer found and left: the right-hand teapot's heading and its ball,
// the window's outer size, and whether the timer rested after it.
struct Tick {
    std::int32_t angleBefore, angleAfter;
    tshoot ballBefore, ballAfter;
    int width, height;
    bool restingAfter;
};

class IdleSleep : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        for (Tpot* pot : {rightPot, leftPot}) *pot->shot = tshoot{};
        // The teapots face away from each other: no ball can hit.
        rightPot->angle = 0, rightPot->x = 5, rightPot->z = 5;
        leftPot->angle = 180, leftPot->x = -5, leftPot->z = -5;
        Form1->Timer.SetOnTimer([this](platform::TObject* sender) {
            Tick tick{rightPot->angle, 0, *rightPot->shot, {}, Form1->Width(), Form1->Height(), false};
            Form1->TimerTimer(sender);
            tick.angleAfter = rightPot->angle;
            tick.ballAfter = *rightPot->shot;
            tick.restingAfter = Form1->Timer.Resting();
            ticks_.push_back(tick);
        });
        ASSERT_TRUE(showRestored(*Form1));
        ASSERT_TRUE(bringToFront(*Form1));
        ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); })) << "the idle game comes to rest";
    }
    void TearDown() override {
        Form1->Timer.SetOnTimer([](platform::TObject* sender) { Form1->TimerTimer(sender); });
    }

    // Runs the message loop for `turns` turns of at most 10 ms each.
    void idleSpell(int turns) {
        int turned = 0;
        pumpUntil([&] { return ++turned > turns; });
    }

    // Fires the right-hand teapot's ball with Space and lets go.
    void fire() {
        HeldKey space("space");
        ASSERT_TRUE(space.ok());
        ASSERT_TRUE(pumpUntil([] { return rightPot->shot->active == 1; })) << "the ball is fired";
    }

    // Whether the ball that a tick found was out of reach for good at the window's size then.
    static bool outOfReach(const Tick& tick) { return outOfReachForGood(tick.ballBefore, tick.width, tick.height); }

    // Checks the ticks from `from` on: none of those that found the ball within reach left the timer
    // resting, and the timer came to rest within a few ticks of the first that found it out of reach
    // (a tick after it, and two more for each event that made the window forget its frame).
    void expectRestOnlyOnceOutOfReach(std::size_t from) {
        std::size_t firstOut = ticks_.size();
        for (std::size_t i = from; i < ticks_.size(); ++i) {
            if (outOfReach(ticks_[i])) {
                if (firstOut == ticks_.size()) firstOut = i;
            } else {
                EXPECT_FALSE(ticks_[i].restingAfter) << "tick " << i - from << " rested with the ball within reach";
            }
        }
        ASSERT_LT(firstOut, ticks_.size()) << "no tick found the ball out of reach";
        EXPECT_LE(ticks_.size() - firstOut, 6u) << "the rest began as the ball left the reach";
        EXPECT_GT(firstOut - from, 10u) << "the ball flew within reach first";
    }

    std::vector<Tick> ticks_;
};

TEST_F(IdleSleep, AKeyPressedAfterALongIdleSpellMovesTheTeapotInTheNextTick) {
    const std::size_t before = ticks_.size();
    idleSpell(150);
    EXPECT_EQ(ticks_.size(), before) << "no tick while nothing can change";
    ASSERT_TRUE(Form1->Timer.Resting());

    const std::int32_t heading = rightPot->angle;
    {
        HeldKey left("Left");  // down at the X server once this returns
        ASSERT_TRUE(left.ok());
        const std::size_t pressed = ticks_.size();
        ASSERT_TRUE(pumpUntil([&] { return ticks_.size() > pressed; })) << "a tick after the key";
        EXPECT_EQ(ticks_[pressed].angleBefore, heading);
        EXPECT_EQ(std::abs(ticks_[pressed].angleAfter - heading), 1) << "the next tick turned the teapot";
        ASSERT_TRUE(pumpUntil([&] { return ticks_.size() > pressed + 5; }));
        EXPECT_FALSE(Form1->Timer.Resting()) << "the ticks go on while the key is held";
    }
    ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); })) << "let go, the game comes to rest again";
    const std::int32_t turned = rightPot->angle;
    idleSpell(50);
    EXPECT_EQ(rightPot->angle, turned);
}

TEST_F(IdleSleep, ABallFiredFromIdleFliesOnTickAfterTick) {
    idleSpell(100);
    ASSERT_TRUE(Form1->Timer.Resting());
    {
        HeldKey space("space");
        ASSERT_TRUE(space.ok());
        ASSERT_TRUE(pumpUntil([] { return rightPot->shot->active == 1; })) << "the ball is fired";
    }
    // Let go, the ball flies on by itself: every tick moves it on, and the game does not rest.
    const std::size_t released = ticks_.size();
    ASSERT_GT(released, 0u);
    ASSERT_TRUE(pumpUntil([&] { return ticks_.size() > released + 30; }));
    for (std::size_t i = released; i < ticks_.size(); ++i) {
        EXPECT_EQ(ticks_[i].ballAfter.active, 1);
        EXPECT_NE(ticks_[i].ballAfter.z, ticks_[i - 1].ballAfter.z) << "tick " << i - released;
    }
    EXPECT_FALSE(Form1->Timer.Resting());
    EXPECT_GT(rightPot->shot->z, 5.5f) << "it flew off ahead of the teapot";
}

TEST_F(IdleSleep, AShotLetsTheGameRestOnceItsBallIsOutOfReachForGood) {
    ASSERT_NO_FATAL_FAILURE(fire());
    const std::size_t released = ticks_.size();
    // The ball flies 0.06 a tick, so it takes the same number of ticks however fast they come.
    ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); }, 120s)) << "the game comes to rest";
    expectRestOnlyOnceOutOfReach(released);
    const tshoot rested = *rightPot->shot;
    EXPECT_EQ(rested.active, 1) << "the ball is still in flight";
    EXPECT_GT(rested.z, 9.9f + 9.6f) << "far beyond the floor";

    const std::size_t before = ticks_.size();
    idleSpell(150);
    EXPECT_EQ(ticks_.size(), before) << "no tick while nothing can be seen to change";
    EXPECT_EQ(rightPot->shot->x, rested.x);
    EXPECT_EQ(rightPot->shot->z, rested.z);
}

// Balls put beyond the reach flying back towards the square, as no teapot fires them: the game
// stays awake and flies them on, tick after tick.
struct ReturningBall {
    const char* what;
    double way;              // from the square out to the ball, in degrees from +x towards +z
    float nearestX, nearestZ;  // the point of the square nearest the ball
    std::int32_t heading;
};
void PrintTo(const ReturningBall& c, std::ostream* out) { *out << c.what; }

class IdleSleepWithAReturningBall : public IdleSleep, public ::testing::WithParamInterface<ReturningBall> {};

TEST_P(IdleSleepWithAReturningBall, KeepsTheGameAwakeWhileItFliesBackIntoReach) {
    const ReturningBall& c = GetParam();
    const double reach = static_cast<double>(
        reachFromTheSquare(static_cast<long double>(Form1->Width()) / Form1->Height()));
    const double a = c.way / 180 * std::numbers::pi, distance = reach + 0.3;
    tshoot ball;
    ball.x = static_cast<float>(c.nearestX + distance * std::cos(a));
    ball.z = static_cast<float>(c.nearestZ + distance * std::sin(a));
    ball.angle = c.heading;
    ball.active = 1;
    *rightPot->shot = ball;
    const std::size_t placed = ticks_.size();
    Form1->Timer.SetEnabled(true);  // armed again: the rest ends
    ASSERT_TRUE(pumpUntil([&] { return ticks_.size() > placed + 40; }, 60s));
    EXPECT_EQ(ticks_[placed].ballBefore.x, ball.x) << "it flies on from where it was put";
    for (std::size_t i = placed; i < ticks_.size(); ++i) {
        EXPECT_FALSE(ticks_[i].restingAfter) << "tick " << i - placed;
        const bool flown = ticks_[i].ballAfter.x != ticks_[i].ballBefore.x || ticks_[i].ballAfter.z != ticks_[i].ballBefore.z;
        EXPECT_TRUE(flown) << "tick " << i - placed << " flew it on";
    }
    EXPECT_FALSE(outOfReach(ticks_.back())) << "it is back within reach";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IdleSleepWithAReturningBall,
    ::testing::Values(ReturningBall{"beyond the side x = 9.9, flying back along -x", 0, 9.9f, 0, 270},
                      ReturningBall{"beyond a corner, flying back at it", 45, 9.9f, 9.9f, 225},
                      ReturningBall{"beyond the side z = -9.9, flying in across the square at a slant", -90, 3, -9.9f,
                                    20}),
    [](const ::testing::TestParamInfo<ReturningBall>& info) { return "way" + std::to_string(info.index); });

// The reach is the one of the window's size: given a size whose views see far enough to the sides
// to show the ball again, the game wakes, flies the ball on from where it stopped, and rests again
// only once the ball is beyond the wider reach too.
TEST_F(IdleSleep, AWindowMadeWiderWakesTheGameWhileItsViewsCanReachTheBall) {
    ASSERT_NO_FATAL_FAILURE(fire());
    ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); }, 120s)) << "the game comes to rest";
    const tshoot rested = *rightPot->shot;
    const int width = Form1->ClientWidth(), height = Form1->ClientHeight(), outerWidth = Form1->Width();

    const std::size_t asked = ticks_.size();
    Form1->SetClientSize(1200, 150);
    ASSERT_TRUE(pumpUntil([&] {
        return Form1->ClientWidth() == 1200 && Form1->ClientHeight() == 150 && ticks_.size() > asked;
    })) << "the window takes its new size, and the ticks come again";
    ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); }, 120s)) << "the game comes to rest again";
    // SDL takes the size it sets at once, so every tick since has seen it.
    ASSERT_NE(ticks_[asked].width, outerWidth);
    ASSERT_GT(ticks_.size(), asked + 100) << "the ball flew on for many ticks";
    EXPECT_EQ(ticks_[asked].ballBefore.z, rested.z) << "from where it stopped";
    expectRestOnlyOnceOutOfReach(asked);

    const std::size_t wide = ticks_.size();
    Form1->SetClientSize(width, height);
    ASSERT_TRUE(pumpUntil([&] { return ticks_.size() > wide && Form1->Timer.Resting(); }));
}

}  // namespace
