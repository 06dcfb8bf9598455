/*
 * Gives the input tests a real window with the keyboard focus. The form is created once per suite
 * and shared through form_, while SetUp and TearDown make and drop a joystick and an input
 * component around each test. pollsTo lets a test wait for key events that arrive through the
 * message loop.
 */
#include "input_window_fixture.h"

#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/forms/application.h"

namespace {

platform::TFormSettings testFormSettings() {
    platform::TFormSettings s;
    s.Caption = "Input test " + std::to_string(getpid());
    s.Left = 40;
    s.Top = 40;
    s.Width = 320;
    s.Height = 240;
    return s;
}

}  // namespace

InputTestForm::InputTestForm() : platform::TForm(testFormSettings()) {
    Timer.SetInterval(1);
    Timer.SetOnTimer([this](platform::TObject*) { ip.Update(); });
    InsertComponent(&Timer);
    InsertComponent(&ip);
}

InputTestForm* InputWindowTest::form_ = nullptr;

void InputWindowTest::SetUpTestSuite() {
    // Suites in one process each make their own form, but the application is initialized only for
    // the first.
    static bool initialized = false;
    if (!initialized) {
        platform::Application.Initialize();
        initialized = true;
    }
    platform::Application.CreateForm(form_);
    form_->Show();
}

void InputWindowTest::TearDownTestSuite() {
    delete form_;
    form_ = nullptr;
}

void InputWindowTest::SetUp() {
    ASSERT_TRUE(form_);
    ASSERT_TRUE(bringToFront(*form_)) << "the test window never got the keyboard focus";
    ASSERT_TRUE(pumpUntil([] { return form_->ip.states.empty(); })) << "keys still held from before";
    // The joystick must exist before Loaded runs, since a component loaded earlier does not see
    // it.
    joystick = std::make_unique<VirtualJoystick>();
    ASSERT_EQ(joystick->deviceIndex(), 0) << "another joystick is attached";
    input = std::make_unique<TDXInput>(*form_);
    input->Loaded();
}

void InputWindowTest::TearDown() {
    // Reverse of SetUp: the component goes while its joystick still exists.
    input.reset();
    joystick.reset();
}

::testing::AssertionResult InputWindowTest::pollsTo(TDXInput& in, const TInputStates& expected) {
    const bool reached = pumpUntil([&] {
        // Updating inside the condition refreshes the states for each comparison, and the last
        // poll is what a failure prints.
        in.Update();
        return in.states == expected;
    });
    if (reached) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "states " << ::testing::PrintToString(in.states) << ", expected "
                                         << ::testing::PrintToString(expected);
}
