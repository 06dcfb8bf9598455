#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>
namespace platform::detail {

// The physical keys that a virtual-key code names (several for the generic modifier codes).
std::vector<SDL_Scancode> scancodesOf(int virtualKey);

// The virtual-key code a key event reports (generic codes for the modifier keys), 0 if none.
std::uint16_t virtualKeyOf(const SDL_Keysym& key);

}  // namespace platform::detail
