#pragma once
#include <SDL2/SDL_ttf.h>
namespace platform::detail {

// The pixel size of the message boxes' text at 96 dpi.
constexpr int kDialogFontPixels = 13;

// The sans-serif font of message boxes at `pixels` pixels, found through fontconfig and opened once
// for each size; null when the system has none (the boxes then show without text).
TTF_Font* dialogFont(int pixels = kDialogFontPixels);

}  // namespace platform::detail
