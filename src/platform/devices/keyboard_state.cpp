// The keyboard state by virtual-key code, read where the window system keeps it: from the X server
// under SDL's X11 driver (and before any video driver is started), otherwise from SDL's record of
// the keys held in the program's own windows, which is the whole of what a Wayland client is told
// of the keyboard.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/devices/key_codes.h"
#include "platform/devices/key_map.h"
#include "platform/devices/keys.h"
#include "platform/window_system/x11/keyboard_layout.h"
#include "platform/window_system/x11/x11.h"

namespace platform {

KeyboardState KeyboardState::now() {
    // Under another video driver there is no X server to ask. Before any driver is started (a
    // reading of the keyboard outside the game's windows) the X server of DISPLAY is asked.
    if (SDL_GetCurrentVideoDriver() && !detail::x11::isX11Driver()) return ofProgramWindows();
    std::array<std::uint8_t, 32> keymap{};
    if (!detail::x11::queryKeymap(keymap)) return {};
    return fromKeymap(keymap);
}

KeyboardState KeyboardState::fromKeymap(const std::array<std::uint8_t, 32>& keymap) {
    KeyboardState state;
    for (std::uint8_t code : detail::x11::codesOfKeys(keymap)) state.include(code);
    return state;
}

KeyboardState KeyboardState::fromScancodes(const std::array<std::uint8_t, 64>& scancodes, bool numLock) {
    KeyboardState state;
    for (int key = 0; key < 64 * 8; ++key)
        if ((scancodes[static_cast<std::size_t>(key / 8)] >> (key % 8)) & 1)
            state.include(detail::codeOfScancode(static_cast<SDL_Scancode>(key), numLock));
    return state;
}

KeyboardState KeyboardState::ofProgramWindows() {
    std::array<std::uint8_t, 64> held{};
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int key = 0; key < std::min(count, 64 * 8); ++key)
        if (keys[key]) held[key / 8] = static_cast<std::uint8_t>(held[key / 8] | 1u << (key % 8));
    return fromScancodes(held, (SDL_GetModState() & KMOD_NUM) != 0);
}

void KeyboardState::include(std::uint8_t code) {
    for (std::uint8_t c : {code, detail::genericCodeOf(code)})
        if (c) held_[c / 8] = static_cast<std::uint8_t>(held_[c / 8] | 1u << (c % 8));
}

bool KeyboardState::isDown(int virtualKey) const {
    if (virtualKey < 1 || virtualKey > 255) return false;
    return (held_[static_cast<std::size_t>(virtualKey / 8)] >> (virtualKey % 8)) & 1;
}

}  // namespace platform
