#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "input/dxinput.h"
#include "input_states_printer.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "support/desktop.h"
#include "support/virtual_joystick.h"

// A small shown form with an input component polled by its own frame timer, as the game's main
// window has them; it becomes the application's main window.
class InputTestForm : public platform::TForm {
public:
    InputTestForm();

    platform::TTimer Timer;
    TDXInput ip{*this};
};

// Each test runs with the form in front and with the keyboard let go. `input` is a component of the
// form's made for the test, loaded after the test's `joystick` was attached.
class InputWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Polls `input` (running the message loop in between) until its states equal `expected`.
    ::testing::AssertionResult pollsTo(TDXInput& in, const TInputStates& expected);

    static InputTestForm* form_;
    std::unique_ptr<VirtualJoystick> joystick;
    std::unique_ptr<TDXInput> input;
};
