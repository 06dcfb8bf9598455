// The keyboard state as SDL keeps it: the keys held in the program's own windows while one of them
// has the keyboard, by scancode. It is the whole of what a Wayland client is told of the keyboard.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/devices/key_map.h"
#include "platform/devices/keys.h"

namespace platform {

KeyboardState KeyboardState::fromScancodes(const std::array<std::uint8_t, 64>& scancodes) {
    KeyboardState state;
    state.scancodes_ = scancodes;
    state.byScancode_ = true;
    return state;
}

KeyboardState KeyboardState::ofProgramWindows() {
    std::array<std::uint8_t, 64> held{};
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int key = 0; key < std::min(count, 64 * 8); ++key)
        if (keys[key]) held[key / 8] = static_cast<std::uint8_t>(held[key / 8] | 1u << (key % 8));
    return fromScancodes(held);
}

bool KeyboardState::scancodeDown(int virtualKey) const {
    if (virtualKey < 1 || virtualKey > 255) return false;
    for (SDL_Scancode key : detail::scancodesOf(virtualKey))
        if (key >= 0 && key < 64 * 8 && ((scancodes_[key / 8] >> (key % 8)) & 1)) return true;
    return false;
}

}  // namespace platform
