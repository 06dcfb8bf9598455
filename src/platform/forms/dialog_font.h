#pragma once
#include <SDL2/SDL_ttf.h>
namespace platform::detail {

// The sans-serif font of message boxes, found through fontconfig and opened once; null when the
// system has none (the boxes then show without text).
TTF_Font* dialogFont();

}  // namespace platform::detail
