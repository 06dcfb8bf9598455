// The keyboard read from the window system's key map, by virtual-key code.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "platform/devices/keys.h"
#include "platform/held_keys.h"
// After gtest: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Sets one key's bit in an otherwise empty X11 key map and checks which virtual-key codes then
// read as held. The display, opened once for the suite, only translates a key symbol to the
// server's keycode, so no real key has to be down.
struct KeyCase {
    const char* held;  // the key symbol of the one key down
    std::array<int, 4> down, up;  // virtual-key codes that read as held and as not held (0 ends)
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.held; }

class KeyboardState : public ::testing::TestWithParam<KeyCase> {
protected:
    static void SetUpTestSuite() { display_ = XOpenDisplay(nullptr); }
    static void TearDownTestSuite() { XCloseDisplay(display_); }
    static Display* display_;
};
Display* KeyboardState::display_ = nullptr;

TEST_P(KeyboardState, AKeyReadsAsHeldUnderEveryCodeThatNamesIt) {
    ASSERT_NE(display_, nullptr) << "no display";
    // The keycode depends on the server's layout; 0 means that no key carries the symbol.
    KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(GetParam().held));
    ASSERT_NE(key, 0);
    std::array<std::uint8_t, 32> keymap{};
    // The map holds one bit per keycode, lowest bit first: keycode 50 is bit 2 of byte 6.
    keymap[key / 8] = static_cast<std::uint8_t>(1u << (key % 8));
    auto state = platform::KeyboardState::fromKeymap(keymap);
    expectHeldUnderOnly(state, GetParam().down, GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardState,
    ::testing::Values(KeyCase{"Shift_L", {0x10, 0xA0}, {0xA1, 0x11, 0x20}}, KeyCase{"Shift_R", {0x10, 0xA1}, {0xA0}},
                      KeyCase{"Control_R", {0x11, 0xA3}, {0x10}}, KeyCase{"Alt_L", {0x12, 0xA4}, {0x10}},
                      KeyCase{"w", {0x57}, {0x53, 0x41}}, KeyCase{"Up", {0x26}, {0x28, 0x25}},
                      KeyCase{"space", {0x20}, {0x0D}}, KeyCase{"F2", {0x71}, {0x70, 0x72}},
                      KeyCase{"KP_Enter", {0x0D}, {0x20}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.held); });

TEST(KeyboardStateCodes, OutsideOneTo255NeverHold) {
    std::array<std::uint8_t, 32> everything;
    everything.fill(0xFF);
    auto state = platform::KeyboardState::fromKeymap(everything);
    // With every key held, a code cut to its low byte would show: 0x126 would read as Up (0x26)
    // and 0x10020 as space (0x20).
    for (int vk : {0, 256, 0x126, -1, 0x10020}) EXPECT_FALSE(state.isDown(vk)) << vk;
    EXPECT_TRUE(state.isDown(0x20));
}

}  // namespace
