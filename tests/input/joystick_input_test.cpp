// The input component reading SDL's virtual joystick: a real device opened and polled like a
// plugged-in one.
#include <SDL2/SDL_joystick.h>

#include "input_window_fixture.h"

namespace {

using S = InputState;

class JoystickInput : public InputWindowTest {};

TEST_F(JoystickInput, StickNeedsMoreThanHalfTravelForADirection) {
    // SDL's axes report -32768 .. 32767; half way from the middle (-0.5) lies between 16383 and
    // 16384 on one side and between -16384 and -16385 on the other.
    const struct {
        // Raw axis position, put on one axis at a time while the other rests at 0.
        int value;
        // States expected with the value on axis 0 and on axis 1; a negative Y means up.
        TInputStates onX, onY;
    } cases[] = {
        {-32768, {S::Left}, {S::Up}}, {-20000, {S::Left}, {S::Up}}, {-16385, {S::Left}, {S::Up}},
        {-16384, {}, {}},             {-8000, {}, {}},              {0, {}, {}},
        {8000, {}, {}},               {16383, {}, {}},              {16384, {S::Right}, {S::Down}},
        {20000, {S::Right}, {S::Down}}, {32767, {S::Right}, {S::Down}},
    };
    for (const auto& c : cases) {
        joystick->setAxis(0, c.value);
        joystick->setAxis(1, 0);
        // The stick is read during Update itself, so no message loop has to run between setting an
        // axis and checking.
        input->Update();
        EXPECT_EQ(input->states, c.onX) << "X at " << c.value;
        joystick->setAxis(0, 0);
        joystick->setAxis(1, c.value);
        input->Update();
        EXPECT_EQ(input->states, c.onY) << "Y at " << c.value;
    }
    // The axes are judged separately, so a diagonal gives one state from each.
    joystick->setAxis(0, -32768);
    joystick->setAxis(1, 32767);
    input->Update();
    EXPECT_EQ(input->states, (TInputStates{S::Left, S::Down}));
    joystick->centre();
    input->Update();
    EXPECT_TRUE(input->states.empty());
}

TEST_F(JoystickInput, ButtonsSetTheirOwnStates) {
    // Buttons 1 and 32 are the ends of the range; 6 and 9 are states 9 and 12, both in the set's
    // second byte.
    for (int b : {1, 6, 9, 32}) {
        joystick->setButton(b, true);
        input->Update();
        EXPECT_EQ(input->states, TInputStates{buttonState(b)}) << "button " << b;
        joystick->setButton(b, false);
        input->Update();
        EXPECT_TRUE(input->states.empty()) << "button " << b << " let go";
    }
    for (int b : {1, 6, 9, 32}) joystick->setButton(b, true);
    input->Update();
    EXPECT_EQ(input->states, (TInputStates{S::Button1, S::Button6, S::Button9, S::Button32}));
}

TEST_F(JoystickInput, ZAxisAndHatSetNothing) {
    // Both ends of Z are combined with five hat positions, one of them diagonal, so a reading of
    // either would show up as a state.
    for (int z : {-32768, 32767}) {
        joystick->setAxis(2, z);
        for (Uint8 hat : {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_LEFTUP}) {
            joystick->setHat(hat);
            input->Update();
            EXPECT_TRUE(input->states.empty()) << "Z " << z << ", hat " << int(hat);
        }
    }
}

TEST_F(JoystickInput, JoystickAttachedAfterStartIsNotSeen) {
    // The fixture's component was loaded with the fixture's joystick attached, so both go first,
    // the component before the device it reads.
    input.reset();
    joystick.reset();
    TDXInput early(*form_);
    early.Loaded();  // no joystick attached now
    joystick = std::make_unique<VirtualJoystick>();
    joystick->setButton(1, true);
    joystick->setAxis(0, -32768);
    // Repeated polls show that Update does not pick up the new device later on either.
    for (int poll = 0; poll < 3; ++poll) early.Update();
    EXPECT_TRUE(early.states.empty());
    // A component loaded now does see it.
    TDXInput late(*form_);
    late.Loaded();
    // No Update precedes this check: Loaded itself has to take the first reading.
    EXPECT_EQ(late.states, (TInputStates{S::Left, S::Button1}));
}

TEST_F(JoystickInput, DetachedJoystickYieldsNothingAndTheKeyboardGoesOn) {
    joystick->setButton(2, true);
    joystick->setAxis(1, -32768);
    input->Update();
    ASSERT_EQ(input->states, (TInputStates{S::Up, S::Button2}));
    joystick->detach();
    // The states must drop at the first poll after the loss and stay empty, although button 2 and
    // the stick were never let go.
    for (int poll = 0; poll < 3; ++poll) {
        input->Update();
        EXPECT_TRUE(input->states.empty()) << "poll " << poll;
    }
    HeldKey w("w");
    ASSERT_TRUE(w.ok());
    EXPECT_TRUE(pollsTo(*input, {S::Button1}));
}

TEST_F(JoystickInput, StateHeldByKeyAndButtonStaysOnUntilBothLetGo) {
    // Key first, button released first.
    HeldKey w("w");
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(pollsTo(*input, {S::Button1}));
    joystick->setButton(1, true);
    input->Update();
    EXPECT_EQ(input->states, TInputStates{S::Button1});
    joystick->setButton(1, false);
    input->Update();
    EXPECT_EQ(input->states, TInputStates{S::Button1});
    // Button pressed again, key released first: still on until the button goes too.
    joystick->setButton(1, true);
    w.release();
    // pollsTo would return at once here, as the button already yields the expected state; the
    // fixed wait gives the key's release time to arrive through the message loop.
    pumpFor(std::chrono::milliseconds(300));
    input->Update();
    EXPECT_EQ(input->states, TInputStates{S::Button1});
    EXPECT_FALSE(input->Keyboard.deviceStates.contains(S::Button1)) << "the key is still seen as held";
    joystick->setButton(1, false);
    input->Update();
    EXPECT_TRUE(input->states.empty());
}

// Opposite directions from two devices are both kept; centring the stick then takes away only its
// own.
TEST_F(JoystickInput, RightArrowWithStickLeftTurnsOnBoth) {
    joystick->setAxis(0, -32768);
    HeldKey right("Right");
    ASSERT_TRUE(right.ok());
    EXPECT_TRUE(pollsTo(*input, {S::Left, S::Right}));
    joystick->centre();
    input->Update();
    EXPECT_EQ(input->states, TInputStates{S::Right});
}

}  // namespace
