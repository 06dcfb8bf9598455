#pragma once
// The window system's calls as X11 answers them (window_system.h says what each does). Called only
// for windows of SDL's X11 driver.
#include <SDL2/SDL.h>

#include <functional>

#include "platform/window_system/frame_extents.h"

namespace platform::detail::x11 {

// Whether the window is one of SDL's X11 driver.
bool isX11Window(SDL_Window* window);
// Whether the video driver in use is SDL's X11 driver.
bool isX11Driver();

FrameExtents requestFrameExtents(SDL_Window* window);
bool measureFrame(SDL_Window* window, SDL_Rect& outer, FrameExtents& extents);
void markAsDialog(SDL_Window* window);
void setTransientFor(SDL_Window* window, SDL_Window* owner);
// Which window manager runs on the window's screen (its check window); 0 when none does.
unsigned long runningWindowManager(SDL_Window* window);
// The window manager that runs on the window's screen, announced or not: its check window, or
// kUnannouncedWindowManager for one that has none (twm); 0 when none runs.
constexpr unsigned long kUnannouncedWindowManager = ~0UL;  // no window's id
unsigned long windowManagerOf(SDL_Window* window);
void askToMaximise(SDL_Window* window);
bool holdsKeyboard(SDL_Window* window);
// Whether the keyboard focus is on no program's window: none, the pointer's, the screen's root or
// the window manager's own check window (`window` names the display).
bool keyboardHeldByNoWindow(SDL_Window* window);
void giveKeyboard(SDL_Window* window);
void waitForInput(SDL_Window* window, long long timeoutNs);
bool keyDownNow(SDL_Window* window, SDL_Keycode key);
void setBackgroundColour(SDL_Window* window, unsigned rgb);
double desktopScale(SDL_Window* window);
void handleXErrors();
void judgeXErrorsFirst(SDL_Window* window);
// Runs `request`, which may ask for the keyboard focus for the window, with a refusal of the focus let go.
void askForFocus(SDL_Window* window, const std::function<void()>& request);
// Whether the event is one of the window system's own events (SDL_SYSWMEVENT) from X11, which
// carries an XEvent: any of them, a window manager's or not.
bool isX11SystemEvent(const SDL_Event& event);
bool watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow);
bool lookAgainAtWindowManager(SDL_Window* anyWindow);
void noteWindowManagerOnce(SDL_Window* anyWindow);
void keepKeyboardOn(SDL_Window* window);
bool monitorOf(SDL_Window* window, SDL_Rect& bounds);
void watchScreenChanges(SDL_Window* window);
bool isScreenChangeEvent(const SDL_Event& event);
// Before SDL starts: keeps it to the screen that DISPLAY names (its number after the dot).
void keepToTheNamedScreen();

}  // namespace platform::detail::x11
