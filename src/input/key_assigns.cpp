/*
 * Stores 32-bit key codes byte by byte, so the table's layout does not depend on the host's byte
 * order, and builds the game's default table from them.
 */
#include "key_assigns.h"

namespace {

// Nothing is range-checked here: slot 3 would land on the next state's slot 0. Button1 (value 4)
// in slot 2 gives 4 * 12 + 2 * 4 = 56.
std::size_t offsetOf(InputState state, int slot) {
    return static_cast<std::size_t>(static_cast<int>(state) * 12 + slot * 4);
}

}  // namespace

std::int32_t TKeyAssigns::code(InputState state, int slot) const {
    const std::size_t at = offsetOf(state, slot);
    std::uint32_t value = 0;
    // Starts at the highest byte, so the first stored byte ends up least significant: 26 00 00 00
    // reads back as 0x26.
    for (int k = 3; k >= 0; --k) value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    return static_cast<std::int32_t>(value);
}

void TKeyAssigns::setCode(InputState state, int slot, std::int32_t code) {
    const std::size_t at = offsetOf(state, slot);
    auto value = static_cast<std::uint32_t>(code);
    for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

TKeyAssigns gameKeyAssigns() {
    TKeyAssigns a;
    a.setCode(InputState::Up, 0, 0x26);       // Up arrow
    a.setCode(InputState::Down, 0, 0x28);     // Down arrow
    a.setCode(InputState::Left, 0, 0x25);     // Left arrow
    a.setCode(InputState::Right, 0, 0x27);    // Right arrow
    a.setCode(InputState::Button1, 0, 0x57);  // W
    a.setCode(InputState::Button2, 0, 0x53);  // S
    a.setCode(InputState::Button3, 0, 0x44);  // D
    a.setCode(InputState::Button4, 0, 0x41);  // A
    a.setCode(InputState::Button5, 0, 0x20);  // Space
    a.setCode(InputState::Button6, 0, 0x10);  // Shift, either one
    a.setCode(InputState::Button9, 0, 0x71);  // F2
    return a;
}
