#pragma once
#include <SDL2/SDL.h>

// What the window's events and swaps tell the frame economy (frame_economy.h).
namespace platform::detail {

void noteWindowEvent(SDL_Window* window, const SDL_WindowEvent& event);
void noteSwap(SDL_Window* window);
// A context made current on the window: the back buffer may be another from now on.
void noteContextMadeCurrent(SDL_Window* window);
void forgetWindow(SDL_Window* window);

}  // namespace platform::detail
