// A joystick that is open keeps the idle game ticking, since it is read, not waited on: with the
// stick at rest and nothing held the game's timer does not rest, and a deflection made in SDL's
// virtual joystick after an idle spell turns the teapot in the next tick. The game's main window is
// built as at launch with the joystick attached before it, shown and in front.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "support/desktop.h"
#include "support/virtual_joystick.h"

namespace {

std::unique_ptr<VirtualJoystick> joystick;

class GameWithJoystick : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(chdir(QUORRIN_GAME_DIR), 0);
        platform::Application.Initialize();
        joystick = std::make_unique<VirtualJoystick>();
        ASSERT_TRUE(joystick->attached());
        platform::Application.CreateForm(Form1);
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameWithJoystick);

TEST(IdleWithAJoystick, KeepsTickingAndSeesADeflectionInTheNextTick) {
    ASSERT_TRUE(worldComplete());
    for (Tpot* pot : {rightPot, leftPot}) *pot->shot = tshoot{};
    std::vector<std::int32_t> headings;  // the right-hand teapot's after each tick
    Form1->Timer.SetOnTimer([&](platform::TObject* sender) {
        Form1->TimerTimer(sender);
        headings.push_back(rightPot->angle);
    });
    ASSERT_TRUE(showRestored(*Form1));
    ASSERT_TRUE(bringToFront(*Form1));

    // Nothing held, the stick centred: the ticks go on, and none moves anything.
    ASSERT_TRUE(pumpUntil([&] { return headings.size() > 50; })) << "the game ticks on";
    EXPECT_FALSE(Form1->Timer.Resting());
    const std::int32_t heading = rightPot->angle;
    for (std::int32_t h : headings) EXPECT_EQ(h, heading);

    joystick->setAxis(0, -32768);  // full left: the right-hand teapot turns left
    const std::size_t deflected = headings.size();
    ASSERT_TRUE(pumpUntil([&] { return headings.size() > deflected; }));
    EXPECT_EQ(std::abs(headings[deflected] - heading), 1) << "the next tick turned the teapot";
    joystick->centre();
    Form1->Timer.SetOnTimer([](platform::TObject* sender) { Form1->TimerTimer(sender); });
}

}  // namespace
