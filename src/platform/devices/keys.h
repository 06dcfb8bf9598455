#pragma once
#include <array>
#include <cstdint>
// The keyboard in virtual-key codes, the numbering the game's key bindings and key handler use.
namespace platform {

constexpr std::uint16_t VK_ESCAPE = 0x1B;

// The keyboard as the window system has it at one moment: every key held down, whichever window
// had the focus when it went down.
class KeyboardState {
public:
    static KeyboardState now();
    // From the window system's key map: bit k of the 32 bytes is key code k.
    static KeyboardState fromKeymap(const std::array<std::uint8_t, 32>& keymap);

    // Whether the key named by a virtual-key code is held. Codes outside 1 to 255 never are.
    // 0x10, 0x11 and 0x12 stand for either Shift, Control and Alt key; letter codes name the key
    // that types that letter on the active keyboard layout, or, where it has no such letter (a
    // Russian or Greek layout), the key in that letter's US position.
    bool isDown(int virtualKey) const;

private:
    std::array<std::uint8_t, 32> keymap_{};
};

}  // namespace platform
