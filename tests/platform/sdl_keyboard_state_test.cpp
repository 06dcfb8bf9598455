// The keyboard read from SDL's keyboard state of the game's own windows (as on Wayland), by
// virtual-key code: the same codes name the same keys as on X11.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "platform/devices/keys.h"
#include "platform/held_keys.h"

namespace {

struct ScancodeCase {
    const char* name;
    SDL_Scancode held;            // the one key down
    std::array<int, 3> down, up;  // virtual-key codes that read as held and as not held (0 ends)
    bool numLock = false;
};
void PrintTo(const ScancodeCase& c, std::ostream* out) { *out << c.name; }

class SdlKeyboardState : public ::testing::TestWithParam<ScancodeCase> {};

TEST_P(SdlKeyboardState, AKeyReadsAsHeldUnderEveryCodeThatNamesIt) {
    std::array<std::uint8_t, 64> held{};
    held[GetParam().held / 8] = static_cast<std::uint8_t>(1u << (GetParam().held % 8));
    auto state = platform::KeyboardState::fromScancodes(held, GetParam().numLock);
    expectHeldUnderOnly(state, GetParam().down, GetParam().up);
}

// The letter is the key that types it on the layout in use, the test display's US one.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyboardState,
    ::testing::Values(ScancodeCase{"LeftShift", SDL_SCANCODE_LSHIFT, {0x10, 0xA0}, {0xA1, 0x11}},
                      ScancodeCase{"RightShift", SDL_SCANCODE_RSHIFT, {0x10, 0xA1}, {0xA0, 0x20}},
                      ScancodeCase{"RightControl", SDL_SCANCODE_RCTRL, {0x11, 0xA3}, {0x10}},
                      ScancodeCase{"W", SDL_SCANCODE_W, {0x57}, {0x53, 0x41}},
                      ScancodeCase{"Up", SDL_SCANCODE_UP, {0x26}, {0x28, 0x25}},
                      ScancodeCase{"Space", SDL_SCANCODE_SPACE, {0x20}, {0x0D}},
                      ScancodeCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, {0x0D}, {0x20}},
                      ScancodeCase{"F2", SDL_SCANCODE_F2, {0x71}, {0x70, 0x72}},
                      // The keypad with NumLock off gives what Windows gives there, with it on its digits.
                      ScancodeCase{"Keypad8", SDL_SCANCODE_KP_8, {0x26}, {0x68}},
                      ScancodeCase{"Keypad8WithNumLock", SDL_SCANCODE_KP_8, {0x68}, {0x26}, true},
                      ScancodeCase{"Keypad5", SDL_SCANCODE_KP_5, {0x0C}, {0x65}},
                      ScancodeCase{"Keypad0", SDL_SCANCODE_KP_0, {0x2D}, {0x60}},
                      ScancodeCase{"KeypadPoint", SDL_SCANCODE_KP_PERIOD, {0x2E}, {0x6E}},
                      ScancodeCase{"KeypadPointWithNumLock", SDL_SCANCODE_KP_PERIOD, {0x6E}, {0x2E}, true},
                      ScancodeCase{"KeypadEnterWithNumLock", SDL_SCANCODE_KP_ENTER, {0x0D}, {0x20}, true}),
    [](const ::testing::TestParamInfo<ScancodeCase>& info) { return std::string(info.param.name); });

// Shift held with NumLock on leaves the keypad its digits and reads as held itself.
TEST(SdlKeyboardStateCodes, ShiftHeldLeavesTheKeypadItsDigits) {
    std::array<std::uint8_t, 64> held{};
    for (SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_KP_4})
        held[key / 8] = static_cast<std::uint8_t>(held[key / 8] | 1u << (key % 8));
    auto state = platform::KeyboardState::fromScancodes(held, true);
    EXPECT_TRUE(state.isDown(0x64));
    EXPECT_FALSE(state.isDown(0x25));
    EXPECT_TRUE(state.isDown(0x10));
}

TEST(SdlKeyboardStateCodes, OutsideOneTo255NeverHold) {
    std::array<std::uint8_t, 64> everything;
    everything.fill(0xFF);
    auto state = platform::KeyboardState::fromScancodes(everything);
    for (int vk : {0, 256, 0x126, -1, 0x10020}) EXPECT_FALSE(state.isDown(vk)) << vk;
    EXPECT_TRUE(state.isDown(0x20));
}

}  // namespace
