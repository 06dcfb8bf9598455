// Input counts only while the form is in front: no other window in front, no message box open.
#include <unistd.h>

#include <string>

#include "input_window_fixture.h"
#include "platform/forms/dialogs.h"

namespace {

using S = InputState;

platform::TFormSettings blockerSettings() {
    platform::TFormSettings s;
    s.Caption = "Another window";
    s.Left = 80;
    s.Top = 80;
    s.Width = 320;
    s.Height = 240;
    return s;
}

class InputForeground : public InputWindowTest {};

TEST_F(InputForeground, AnotherWindowInFrontSwitchesEverythingOff) {
    joystick->setButton(5, true);
    HeldKey up("Up");
    ASSERT_TRUE(up.ok());
    ASSERT_TRUE(pollsTo(*input, {S::Up, S::Button5}));

    platform::TForm other(blockerSettings());
    other.Show();
    ASSERT_TRUE(bringToFront(other));
    EXPECT_TRUE(pollsTo(*input, {}));
    EXPECT_TRUE(form_->ip.states.empty());
    // Not restricted to the window in front, the component reads on.
    input->ActiveOnly = false;
    input->Update();
    EXPECT_TRUE(input->states.contains(S::Button5));
    input->ActiveOnly = true;
    input->Update();
    EXPECT_TRUE(input->states.empty());

    // Back in front, the key still held and the button still pressed act again.
    ASSERT_TRUE(bringToFront(*form_));
    EXPECT_TRUE(pollsTo(*input, {S::Up, S::Button5}));
    EXPECT_TRUE(pumpUntil([] { return form_->ip.states == TInputStates{S::Up}; }));
}

// A key that went down while another window had the keyboard counts from the first poll once the
// form is in front again, as the keyboard's own state has it, not only when it repeats.
TEST_F(InputForeground, AKeyPressedElsewhereCountsAtTheFirstPollBackInFront) {
    // Without key repeat, nothing about these keys reaches the form after they went down.
    NoKeyRepeat noRepeat;
    platform::TForm other(blockerSettings());
    other.Show();
    ASSERT_TRUE(bringToFront(other));
    HeldKey up("Up");
    HeldKey shift("Shift_R");
    ASSERT_TRUE(up.ok() && shift.ok());
    ASSERT_TRUE(bringToFront(*form_));
    input->Update();
    EXPECT_EQ(input->states, (TInputStates{S::Up, S::Button6}));
}

TEST_F(InputForeground, AnotherProgramInFrontSwitchesEverythingOff) {
    joystick->setButton(5, true);
    HeldKey w("w");
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(pollsTo(*input, {S::Button1, S::Button5}));

    OtherProgramWindow other("Another program " + std::to_string(getpid()));
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(other.bringToFront());
    EXPECT_TRUE(pollsTo(*input, {}));
    // The stick moved meanwhile counts once the form is back in front.
    joystick->setAxis(1, 32767);
    input->Update();
    EXPECT_TRUE(input->states.empty());

    ASSERT_TRUE(bringToFront(*form_));
    EXPECT_TRUE(pollsTo(*input, {S::Down, S::Button1, S::Button5}));
}

TEST_F(InputForeground, OpenMessageBoxSwitchesEverythingOff) {
    joystick->setButton(2, true);
    HeldKey space("space");
    ASSERT_TRUE(space.ok());
    ASSERT_TRUE(pollsTo(*input, {S::Button5, S::Button2}));

    // While the box is open: at once, and after its loop has run for a while (the form's timer
    // polling its own component meanwhile).
    std::vector<TInputStates> seen;
    bool formSawNothing = false;
    platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo&) {
        input->Update();
        seen.push_back(input->states);
        pumpFor(std::chrono::milliseconds(300));
        input->Update();
        seen.push_back(input->states);
        formSawNothing = form_->ip.states.empty();
        platform::DismissTopMessageBox();
    });
    platform::ShowMessage("Right teapot win");
    platform::SetMessageBoxOpenedHook({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].empty());
    EXPECT_TRUE(seen[1].empty());
    EXPECT_TRUE(formSawNothing);

    ASSERT_TRUE(bringToFront(*form_));
    EXPECT_TRUE(pollsTo(*input, {S::Button5, S::Button2}));
}

}  // namespace
