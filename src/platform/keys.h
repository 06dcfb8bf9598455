#pragma once
#include <cstdint>
// The keyboard in virtual-key codes, the numbering the game's key bindings and key handler use.
namespace platform {

constexpr std::uint16_t VK_ESCAPE = 0x1B;

// Whether the key named by a virtual-key code is held now. Codes outside 1 to 255 are never held.
// 0x10, 0x11 and 0x12 stand for either Shift, Control and Alt key; letter codes name the key that
// types that letter on the current keyboard layout.
bool keyIsDown(int virtualKey);

}  // namespace platform
