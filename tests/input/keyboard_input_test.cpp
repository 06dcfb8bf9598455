// Keys typed through XTEST reaching a shown form's input component while its message loop runs.
#include "input_window_fixture.h"

namespace {

using S = InputState;

class KeyboardInput : public InputWindowTest {};

TEST_F(KeyboardInput, KeysOfBothPlayersReachTheFormsInput) {
    // The form's own component, polled by the form's timer; no joystick was there when it loaded.
    const struct {
        std::vector<const char*> keys;
        TInputStates expected;
    } cases[] = {
        {{"Up", "w"}, {S::Up, S::Button1}},
        {{"space", "Shift_L"}, {S::Button5, S::Button6}},
        {{"Left", "d"}, {S::Left, S::Button3}},
        {{"Shift_R"}, {S::Button6}},
        {{"F2"}, {S::Button9}},
        {{"Escape", "q"}, {}},
    };
    for (const auto& c : cases) {
        std::string names;
        for (const char* k : c.keys) names += std::string(k) + " ";
        {
            std::vector<std::unique_ptr<HeldKey>> held;
            for (const char* k : c.keys) {
                held.push_back(std::make_unique<HeldKey>(k));
                ASSERT_TRUE(held.back()->ok()) << k;
            }
            pumpFor(std::chrono::milliseconds(100));
            EXPECT_TRUE(pumpUntil([&] { return form_->ip.states == c.expected; })) << names;
        }
        EXPECT_TRUE(pumpUntil([] { return form_->ip.states.empty(); })) << names << "let go";
    }
}

}  // namespace
