// The idle game sleeps, and wakes for what a player does: the game's main window built as at
// launch, shown and in front, its own timer ticking; keys typed through XTEST. With nothing held and
// nothing in flight its timer comes to rest and runs no tick; a key pressed after a long idle spell
// moves the teapot in the very next tick, and a ball fired from idle flies on, tick after tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "support/desktop.h"
#include "support/hidden_game.h"

namespace {

const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);

// What each tick of the game's timer found and left: the right-hand teapot's heading and its ball.
struct Tick {
    std::int32_t angleBefore, angleAfter;
    tshoot ballAfter;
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
            Tick tick{rightPot->angle, 0, {}};
            Form1->TimerTimer(sender);
            tick.angleAfter = rightPot->angle;
            tick.ballAfter = *rightPot->shot;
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

}  // namespace
