#pragma once
#include <array>
#include <cstdint>
// The keyboard in virtual-key codes, the numbering the game's key bindings and key handler use.
namespace platform {

constexpr std::uint16_t VK_ESCAPE = 0x1B;

// The keyboard as the window system has it at one moment: on X11 every key held down, whichever
// window had the focus when it went down; on Wayland, which tells a program only of its own keys,
// those held in the program's windows while one of them has the keyboard.
class KeyboardState {
public:
    static KeyboardState now();
    // From the window system's key map: bit k of the 32 bytes is key code k.
    static KeyboardState fromKeymap(const std::array<std::uint8_t, 32>& keymap);
    // From the keys held in the program's own windows while one of them has the keyboard, where the
    // window system keeps no key map for all (Wayland): bit k of the 64 bytes is SDL scancode k.
    static KeyboardState fromScancodes(const std::array<std::uint8_t, 64>& scancodes);

    // Whether the key named by a virtual-key code is held. Codes outside 1 to 255 never are.
    // 0x10, 0x11 and 0x12 stand for either Shift, Control and Alt key; letter codes name the key
    // that types that letter on the active keyboard layout, or, where it has no such letter (a
    // Russian or Greek layout), the key in that letter's US position.
    bool isDown(int virtualKey) const;

private:
    static KeyboardState ofProgramWindows();
    bool scancodeDown(int virtualKey) const;

    std::array<std::uint8_t, 32> keymap_{};
    std::array<std::uint8_t, 64> scancodes_{};
    bool byScancode_ = false;
};

}  // namespace platform
