#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
namespace platform::detail {

// The virtual-key code of a key as SDL has it, by SDL's key map of the layout in use (key_codes.h
// gives the rules), with NumLock on or off; 0 if none. Modifier keys give their side's code.
std::uint8_t codeOfScancode(SDL_Scancode key, bool numLock);

// The virtual-key code a key event reports (generic codes for the modifier keys), 0 if none.
std::uint16_t virtualKeyOf(const SDL_Keysym& key);

}  // namespace platform::detail
