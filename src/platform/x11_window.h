#pragma once
// X11 details of the platform's windows that SDL does not reach.
#include <SDL2/SDL.h>
namespace platform::detail {

// The frame the window manager will put around a window in its restored state, asked for before the
// window is first shown, so that a stored outer size can be turned into a client size. All zero when
// no window manager answers (no frame).
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

FrameExtents requestFrameExtents(SDL_Window* window);

// Marks a not yet shown window as a dialog for the window manager, with a dialog's frame: no
// minimise or maximise button.
void markAsDialog(SDL_Window* window);

// Makes a not yet shown window a transient of `owner`, or, with no owner, of the application as a
// whole (the root window), as a dialog that belongs to no particular window.
void setTransientFor(SDL_Window* window, SDL_Window* owner);

// Whether a window manager runs on the window's screen.
bool windowManagerRunning(SDL_Window* window);

// Which window manager runs on the window's screen (its check window); 0 when none does.
unsigned long runningWindowManager(SDL_Window* window);

// Whether the window has the keyboard focus now.
bool holdsKeyboard(SDL_Window* window);

// Raises the window and gives it the keyboard focus, if it is on the screen.
void giveKeyboard(SDL_Window* window);

// Waits on the window system's connection of `window` until something arrives for the program or
// `timeoutNs` nanoseconds pass (negative: no limit). False, without waiting, when that is not an X11
// window.
bool waitForInput(SDL_Window* window, long long timeoutNs);

// Whether the key is down on the keyboard now, wherever the keyboard focus is (SDL knows only of
// keys pressed in its own windows). Only Return, keypad Enter, Escape and Space are asked about;
// false for any other key and off X11.
bool keyDownNow(SDL_Window* window, SDL_Keycode key);

// The colour the window system paints into a part of the window that has to be redrawn, before
// the program draws there again (0xRRGGBB).
void setBackgroundColour(SDL_Window* window, unsigned rgb);

}  // namespace platform::detail
