#pragma once
// The keyboard of the X server of DISPLAY as its layout has it, asked on a connection of its own,
// whether SDL's X11 driver is started or not yet.
#include <array>
#include <cstdint>
#include <vector>

namespace platform::detail::x11 {

// The keys down on it now (bit k: key code k); false when there is no server to ask.
bool queryKeymap(std::array<std::uint8_t, 32>& keymap);

// The virtual-key codes of the keys down in such a key map, by the keyboard's layout as it is now:
// one a key, without the generic codes of the modifier keys.
std::vector<std::uint8_t> codesOfKeys(const std::array<std::uint8_t, 32>& keymap);

}  // namespace platform::detail::x11
