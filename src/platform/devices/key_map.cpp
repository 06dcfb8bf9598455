#include "platform/devices/key_map.h"

#include "platform/devices/key_codes.h"

namespace platform::detail {

namespace {

std::uint8_t code(int value) { return static_cast<std::uint8_t>(value); }

// The letter or digit at the key's place on the US layout, whose places SDL's scancodes are
// named by; 0 for any other key.
std::uint8_t usPlaceOf(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return code('A' + (key - SDL_SCANCODE_A));
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return code('1' + (key - SDL_SCANCODE_1));
    if (key == SDL_SCANCODE_0) return '0';
    return 0;
}

// Whether some key types the letter or digit on the layout, by SDL's key map, whose letters are
// lower case.
bool typedByAKey(std::uint8_t letterOrDigit) {
    const int c = letterOrDigit >= 'A' && letterOrDigit <= 'Z' ? letterOrDigit - 'A' + 'a' : letterOrDigit;
    return SDL_GetScancodeFromKey(c) != SDL_SCANCODE_UNKNOWN;
}

std::uint8_t codeOf(SDL_Scancode key, SDL_Keycode symbol, bool numLock) {
    return codeOfKey(codeOfSdlKey(symbol, numLock), usPlaceOf(key), typedByAKey);
}

}  // namespace

std::uint8_t codeOfScancode(SDL_Scancode key, bool numLock) {
    return codeOf(key, SDL_GetKeyFromScancode(key), numLock);
}

std::uint16_t virtualKeyOf(const SDL_Keysym& key) {
    const std::uint8_t c = codeOf(key.scancode, key.sym, (key.mod & KMOD_NUM) != 0);
    const std::uint8_t generic = genericCodeOf(c);
    return generic ? generic : c;
}

}  // namespace platform::detail
