#pragma once
// Which virtual-key code a key gives: the one table of the key symbols that have a code, and the
// rules that choose a key's code on the layout in use. The keyboard's readings on X11 and through
// SDL, and the key handler's code of a key event, all take their codes from here.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform::detail {

// A key symbol and the code it gives. `sdl` is SDL's keycode of the symbol (none for a symbol that
// SDL never gives a key); `x` the X key symbol's
// name, as XStringToKeysym takes it, or empty for a character, whose X key symbol is the character
// itself (X's Latin-1 symbols are numbered as the characters, and so are SDL's keycodes of them).
// A keypad key's symbols are the ones it has with NumLock on: `withoutNumLock` tells the code it
// gives with NumLock off, and `xWithoutNumLock` X's name of its symbol then (SDL's keycode of the
// key stays the same).
struct KeySymbol {
    std::uint8_t code;
    SDL_Keycode sdl;
    std::string x;
    std::uint8_t withoutNumLock = 0;
    std::string xWithoutNumLock;
};

// Every key symbol that gives a code. Letters are there in lower case.
std::span<const KeySymbol> keySymbols();

// The code of a symbol by SDL's keycode, 0 if it has none. A keypad key follows NumLock alone, as
// a key of the numeric keypad does on Windows with NumLock off and on. (Windows also gives the
// NumLock-off code while Shift is held with NumLock on, and reads Shift as let go meanwhile; here
// Shift, one player's fire key, changes nothing of what another key gives.)
std::uint8_t codeOfSdlKey(SDL_Keycode key, bool numLock);

// The generic code of either side's modifier key (0x10 Shift, 0x11 Control, 0x12 Alt) for the code
// of one side's (0xA0 to 0xA5); 0 for any other code.
std::uint8_t genericCodeOf(std::uint8_t code);

// The code a key gives on the layout in use, from the code of its own symbol and the letter or digit
// at its place on the US layout (0 if none): its own, except that a letter or digit that no key of
// the layout gives is given by the key at its US place where that key's own symbol gives no code
// or only a punctuation one. So a Russian or Greek layout keeps W, A, S and D at their US places,
// and the French digit row, which types punctuation and letters unshifted, gives its digits, as on
// Windows; a key mapped to Left, Shift or Space gives that.
std::uint8_t codeOfKey(std::uint8_t own, std::uint8_t usPlace, const std::function<bool(std::uint8_t)>& givenByAKey);

}  // namespace platform::detail
