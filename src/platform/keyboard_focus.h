#pragma once
// The keyboard after the window manager goes away or another one starts. The old one took the
// focus with it and a new one leaves it where it finds it, so no window of the program would get
// keys (an open box could never be answered); for a while after such a change the window that
// answers keys, the topmost box or the main window, takes the keyboard itself.
#include <SDL2/SDL.h>

namespace platform::detail {

// Whether the event tells of a change of window manager: one of the program's windows taken out of
// its frame (back onto the screen's root) or put into a new one.
bool windowManagerChanged(const SDL_Event& event);

// Starts the while in which the keyboard is kept on the window that answers keys.
void noteWindowManagerChange();

// Called on every turn of the message loop with the window that answers keys (null: none).
void keepKeyboardOn(SDL_Window* window);

}  // namespace platform::detail
