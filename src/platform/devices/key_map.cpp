/*
 * Translates between virtual-key codes and SDL's physical keys in both directions. Letters and
 * punctuation are looked up through the active layout, while digits, keypad, function and control
 * keys go by fixed position. The reverse direction has no table of its own: apart from letters, it
 * tries each code through the forward lookup until one yields the pressed scancode, so a change to
 * the forward tables changes both directions.
 */
#include "platform/devices/key_map.h"


namespace platform::detail {

namespace {

// One code with one or two keys; b is SDL_SCANCODE_UNKNOWN when there is no second key.
struct Fixed {
    int vk;
    SDL_Scancode a, b;
};

// Keys that sit at the same place on every layout.
constexpr Fixed kFixed[] = {
    {0x08, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN},
    {0x09, SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN},
    {0x0C, SDL_SCANCODE_CLEAR, SDL_SCANCODE_UNKNOWN},
    {0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {0x13, SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN},
    {0x14, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_UNKNOWN},
    {0x1B, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {0x20, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
    {0x21, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_UNKNOWN},
    {0x22, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_UNKNOWN},
    {0x23, SDL_SCANCODE_END, SDL_SCANCODE_UNKNOWN},
    {0x24, SDL_SCANCODE_HOME, SDL_SCANCODE_UNKNOWN},
    {0x25, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {0x26, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {0x27, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {0x28, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {0x2C, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_UNKNOWN},
    {0x2D, SDL_SCANCODE_INSERT, SDL_SCANCODE_UNKNOWN},
    {0x2E, SDL_SCANCODE_DELETE, SDL_SCANCODE_UNKNOWN},
    {0x5B, SDL_SCANCODE_LGUI, SDL_SCANCODE_UNKNOWN},
    {0x5C, SDL_SCANCODE_RGUI, SDL_SCANCODE_UNKNOWN},
    {0x5D, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_UNKNOWN},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_UNKNOWN},
    {0x6B, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_UNKNOWN},
    {0x6D, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_UNKNOWN},
    {0x6E, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_UNKNOWN},
    {0x6F, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_UNKNOWN},
    {0x90, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_UNKNOWN},
    {0x91, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_UNKNOWN},
    {0xA0, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UNKNOWN},
    {0xA1, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UNKNOWN},
    {0xA2, SDL_SCANCODE_LCTRL, SDL_SCANCODE_UNKNOWN},
    {0xA3, SDL_SCANCODE_RCTRL, SDL_SCANCODE_UNKNOWN},
    {0xA4, SDL_SCANCODE_LALT, SDL_SCANCODE_UNKNOWN},
    {0xA5, SDL_SCANCODE_RALT, SDL_SCANCODE_UNKNOWN},
};

// Punctuation keys are named by the character they type, as on the layout in use.
struct Typed {
    int vk;
    SDL_Keycode key;
};
constexpr Typed kTyped[] = {
    {0xBA, SDLK_SEMICOLON}, {0xBB, SDLK_EQUALS},       {0xBC, SDLK_COMMA},        {0xBD, SDLK_MINUS},
    {0xBE, SDLK_PERIOD},    {0xBF, SDLK_SLASH},        {0xC0, SDLK_BACKQUOTE},    {0xDB, SDLK_LEFTBRACKET},
    {0xDC, SDLK_BACKSLASH}, {0xDD, SDLK_RIGHTBRACKET}, {0xDE, SDLK_QUOTE},
};

}  // namespace

std::vector<SDL_Scancode> scancodesOf(int vk) {
    std::vector<SDL_Scancode> keys;
    if (vk >= 'A' && vk <= 'Z') {
        // The key that types the letter on the layout in use; where the layout has no such letter (a
        // non-Latin one), the key at the letter's place on the US layout.
        SDL_Scancode key = SDL_GetScancodeFromKey(SDLK_a + (vk - 'A'));
        // SDL numbers the letter scancodes from A to Z without gaps, so the offset from 'A'
        // carries over.
        keys.push_back(key != SDL_SCANCODE_UNKNOWN ? key : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')));
    } else if (vk >= '0' && vk <= '9') {
        // SDL places 0 after 9, so zero needs its own case; '5' gives SDL_SCANCODE_1 + 4, which is
        // SDL_SCANCODE_5.
        keys.push_back(vk == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1')));
    } else if (vk >= 0x60 && vk <= 0x69) {
        // The keypad digits have the same order, with 0 last: 0x65 gives SDL_SCANCODE_KP_1 + 4,
        // keypad 5.
        keys.push_back(vk == 0x60 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - 0x61)));
    } else if (vk >= 0x70 && vk <= 0x7B) {
        keys.push_back(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70)));
    } else if (vk >= 0x7C && vk <= 0x87) {
        // F13 to F24 do not follow F12 directly in SDL's numbering, so they start from a base of
        // their own: 0x87 gives F13 + 11, F24.
        keys.push_back(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + (vk - 0x7C)));
    } else {
        for (const Fixed& f : kFixed)
            if (f.vk == vk) {
                keys.push_back(f.a);
                if (f.b != SDL_SCANCODE_UNKNOWN) keys.push_back(f.b);
            }
        for (const Typed& t : kTyped)
            if (t.vk == vk) keys.push_back(SDL_GetScancodeFromKey(t.key));
    }
    // A layout that lacks a punctuation character yields the unknown scancode; dropping it leaves
    // an empty list, so callers never match or index by it.
    std::erase(keys, SDL_SCANCODE_UNKNOWN);
    return keys;
}

// Letters come from the typed symbol, so they follow the layout; other keys are matched by
// scancode.
std::uint16_t virtualKeyOf(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<std::uint16_t>('A' + (key.sym - SDLK_a));
    // The lowest code wins, so the modifier keys report the generic 0x10, 0x11, 0x12.
    for (int vk = 1; vk <= 255; ++vk) {
        // Letters were settled by symbol above. Without this skip, a key typing a non-Latin letter
        // would report the Latin letter of its US position through the fallback in scancodesOf.
        if (vk >= 'A' && vk <= 'Z') continue;
        for (SDL_Scancode s : scancodesOf(vk))
            if (s == key.scancode) return static_cast<std::uint16_t>(vk);
    }
    return 0;
}

}  // namespace platform::detail
