#pragma once
// The keyboard after the window manager goes away or another one starts. The old one took the
// focus with it and a new one leaves it where it finds it, so no window of the program would get
// keys (an open box could never be answered); for a while after such a change the window that
// answers keys, the topmost box or the main window, takes the keyboard itself.
#include <SDL2/SDL.h>

namespace platform::detail {

// Whether the event is one of the window system's own, which tell of changes of window manager.
bool isWindowSystemEvent(const SDL_Event& event);

// Looks at such an event: when one of the program's windows is unmapped, mapped, taken out of its
// frame or put into another and the window manager is no longer the one seen before, the while begins in which the
// keyboard is kept on the window that answers keys.
void watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow);

// Notes the window manager that runs as the program's first window exists (none, or one), for
// the changes above to be told from it; later calls do nothing.
void noteWindowManagerOnce(SDL_Window* anyWindow);

// Called on every turn of the message loop with the window that answers keys (null: none).
void keepKeyboardOn(SDL_Window* window);

}  // namespace platform::detail
