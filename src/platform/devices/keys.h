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
    // window system keeps no key map for all (Wayland): bit k of the 64 bytes is SDL scancode k;
    // read with NumLock on or off.
    static KeyboardState fromScancodes(const std::array<std::uint8_t, 64>& scancodes, bool numLock = false);

    // Whether the key named by a virtual-key code is held. Codes outside 1 to 255 never are.
    // 0x10, 0x11 and 0x12 stand for either Shift, Control and Alt key. A key gives the code of the
    // symbol it has on the active keyboard layout, a keypad key by NumLock as it is; a letter that
    // no key of that layout types (a Russian or Greek layout) is given by the key in that letter's
    // US position (key_codes.h has the rules).
    bool isDown(int virtualKey) const;

private:
    static KeyboardState ofProgramWindows();
    void include(std::uint8_t code);

    std::array<std::uint8_t, 32> held_{};  // bit v: code v is held
};

}  // namespace platform
