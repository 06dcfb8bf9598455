#include "platform/devices/key_codes.h"

#include <vector>

namespace platform::detail {

namespace {

std::uint8_t code(int value) { return static_cast<std::uint8_t>(value); }

// The rows of the table: a symbol that gives its code whatever NumLock is, and a key of the keypad.
KeySymbol key(std::uint8_t c, SDL_Keycode sdl, std::string x = {}) { return {c, sdl, std::move(x), 0, {}}; }
KeySymbol keypad(std::uint8_t c, SDL_Keycode sdl, std::string x, std::uint8_t withoutNumLock, std::string xWithout) {
    return {c, sdl, std::move(x), withoutNumLock, std::move(xWithout)};
}

std::vector<KeySymbol> allKeySymbols() {
    std::vector<KeySymbol> symbols = {
        key(0x08, SDLK_BACKSPACE, "BackSpace"),
        key(0x09, SDLK_TAB, "Tab"),
        key(0x0C, SDLK_CLEAR, "Clear"),
        key(0x0D, SDLK_RETURN, "Return"),
        key(0x0D, SDLK_KP_ENTER, "KP_Enter"),
        key(0x13, SDLK_PAUSE, "Pause"),
        key(0x14, SDLK_CAPSLOCK, "Caps_Lock"),
        key(0x1B, SDLK_ESCAPE, "Escape"),
        key(0x20, SDLK_SPACE),
        key(0x21, SDLK_PAGEUP, "Prior"),
        key(0x22, SDLK_PAGEDOWN, "Next"),
        key(0x23, SDLK_END, "End"),
        key(0x24, SDLK_HOME, "Home"),
        key(0x25, SDLK_LEFT, "Left"),
        key(0x26, SDLK_UP, "Up"),
        key(0x27, SDLK_RIGHT, "Right"),
        key(0x28, SDLK_DOWN, "Down"),
        key(0x2C, SDLK_PRINTSCREEN, "Print"),
        key(0x2D, SDLK_INSERT, "Insert"),
        key(0x2E, SDLK_DELETE, "Delete"),
        key(0x5B, SDLK_LGUI, "Super_L"),
        key(0x5C, SDLK_RGUI, "Super_R"),
        key(0x5D, SDLK_APPLICATION, "Menu"),
        key(0x6A, SDLK_KP_MULTIPLY, "KP_Multiply"),
        key(0x6B, SDLK_KP_PLUS, "KP_Add"),
        key(0x6D, SDLK_KP_MINUS, "KP_Subtract"),
        key(0x6F, SDLK_KP_DIVIDE, "KP_Divide"),
        key(0x90, SDLK_NUMLOCKCLEAR, "Num_Lock"),
        key(0x91, SDLK_SCROLLLOCK, "Scroll_Lock"),
        key(0xA0, SDLK_LSHIFT, "Shift_L"),
        key(0xA1, SDLK_RSHIFT, "Shift_R"),
        key(0xA2, SDLK_LCTRL, "Control_L"),
        key(0xA3, SDLK_RCTRL, "Control_R"),
        key(0xA4, SDLK_LALT, "Alt_L"),
        key(0xA5, SDLK_RALT, "Alt_R"),
        // The right Alt key of the layouts that make it AltGr, as SDL names it.
        key(0xA5, SDLK_RALT, "ISO_Level3_Shift"),
        // Punctuation is named by the character it types, the codes as on the US layout.
        key(0xBA, SDLK_SEMICOLON),
        key(0xBB, SDLK_EQUALS),
        key(0xBC, SDLK_COMMA),
        key(0xBD, SDLK_MINUS),
        key(0xBE, SDLK_PERIOD),
        key(0xBF, SDLK_SLASH),
        key(0xC0, SDLK_BACKQUOTE),
        key(0xDB, SDLK_LEFTBRACKET),
        key(0xDC, SDLK_BACKSLASH),
        key(0xDD, SDLK_RIGHTBRACKET),
        key(0xDE, SDLK_QUOTE),
        // The numeric keypad: with NumLock on its digits and decimal point, off what Windows gives
        // for each key (5 gives Clear).
        keypad(0x60, SDLK_KP_0, "KP_0", 0x2D, "KP_Insert"),
        keypad(0x61, SDLK_KP_1, "KP_1", 0x23, "KP_End"),
        keypad(0x62, SDLK_KP_2, "KP_2", 0x28, "KP_Down"),
        keypad(0x63, SDLK_KP_3, "KP_3", 0x22, "KP_Next"),
        keypad(0x64, SDLK_KP_4, "KP_4", 0x25, "KP_Left"),
        keypad(0x65, SDLK_KP_5, "KP_5", 0x0C, "KP_Begin"),
        keypad(0x66, SDLK_KP_6, "KP_6", 0x27, "KP_Right"),
        keypad(0x67, SDLK_KP_7, "KP_7", 0x24, "KP_Home"),
        keypad(0x68, SDLK_KP_8, "KP_8", 0x26, "KP_Up"),
        keypad(0x69, SDLK_KP_9, "KP_9", 0x21, "KP_Prior"),
        keypad(0x6E, SDLK_KP_PERIOD, "KP_Decimal", 0x2E, "KP_Delete"),
        // The decimal key of the layouts whose keypad types a comma (German, Russian and many
        // more) has this symbol with NumLock on; SDL names that key by its NumLock-off symbol.
        key(0x6E, SDLK_UNKNOWN, "KP_Separator"),
    };
    for (int letter = 0; letter < 26; ++letter) symbols.push_back(key(code('A' + letter), SDLK_a + letter));
    for (int digit = 0; digit < 10; ++digit) symbols.push_back(key(code('0' + digit), SDLK_0 + digit));
    for (int f = 1; f <= 24; ++f) {
        const SDL_Keycode sdl = f <= 12 ? SDLK_F1 + f - 1 : SDLK_F13 + f - 13;
        symbols.push_back(key(code(0x70 + f - 1), sdl, "F" + std::to_string(f)));
    }
    // X's usual layouts give the keys F13 to F18 these symbols, which SDL names F13 to F18.
    const char* const launchKeys[] = {"XF86Tools",   "XF86Launch5", "XF86Launch6",
                                      "XF86Launch7", "XF86Launch8", "XF86Launch9"};
    for (int f = 13; f <= 18; ++f) symbols.push_back(key(code(0x70 + f - 1), SDLK_UNKNOWN, launchKeys[f - 13]));
    return symbols;
}

// The codes of the US layout's punctuation keys (Windows' VK_OEM_1 to VK_OEM_8).
bool isPunctuation(std::uint8_t c) { return (c >= 0xBA && c <= 0xC0) || (c >= 0xDB && c <= 0xDF); }

}  // namespace

std::span<const KeySymbol> keySymbols() {
    static const std::vector<KeySymbol> symbols = allKeySymbols();
    return symbols;
}

std::uint8_t codeOfSdlKey(SDL_Keycode key, bool numLock) {
    if (key == SDLK_UNKNOWN) return 0;
    for (const KeySymbol& s : keySymbols())
        if (s.sdl == key) return s.withoutNumLock && !numLock ? s.withoutNumLock : s.code;
    return 0;
}

std::uint8_t genericCodeOf(std::uint8_t c) { return c >= 0xA0 && c <= 0xA5 ? code(0x10 + (c - 0xA0) / 2) : 0; }

std::uint8_t codeOfKey(std::uint8_t own, std::uint8_t usPlace, const std::function<bool(std::uint8_t)>& givenByAKey) {
    if (usPlace && (own == 0 || isPunctuation(own)) && !givenByAKey(usPlace)) return usPlace;
    return own;
}

}  // namespace platform::detail
