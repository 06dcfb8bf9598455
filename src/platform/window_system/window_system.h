#pragma once
// What the platform's windows need of the window system beyond SDL: the few calls the forms, the
// boxes and the message loop make. Each serves any video driver; where only X11 has the answer
// (x11/), the others get the neutral one named here.
#include <SDL2/SDL.h>

#include <string>

#include "platform/window_system/frame_extents.h"

namespace platform::detail {

// The frame the window manager will put around a window in its restored state (frame_extents.h),
// asked for before the window is first shown.
FrameExtents requestFrameExtents(SDL_Window* window);

// The frame that the window manager has put around a shown window, measured from the windows the
// frame is made of, for window managers that announce neither their frames nor maximising (twm):
// its outer rectangle on the screen and how far it reaches beyond the client area on each side.
// False for a window without a frame.
bool measureFrame(SDL_Window* window, SDL_Rect& outer, FrameExtents& extents);

// Marks a not yet shown window as a dialog for the window manager, with a dialog's frame: no
// minimise or maximise button.
void markAsDialog(SDL_Window* window);

// Makes a not yet shown window a transient of `owner`, or, with no owner, of the application as a
// whole (the root window), as a dialog that belongs to no particular window.
void setTransientFor(SDL_Window* window, SDL_Window* owner);

// A dialog just shown, before anything is drawn into it, where the window system takes a window's
// traits only once it is on the screen (Wayland): its size pinned (minimum = maximum), by which a
// compositor tells a dialog, to float it rather than tile it, and `owner` (when there is one) as
// its parent, above which the compositor keeps it. Nothing on X11: markAsDialog and
// setTransientFor did it before the window was shown.
void markShownDialog(SDL_Window* window, SDL_Window* owner);

// Asks the window manager to maximise a window it manages, shown yet or not (SDL_MaximizeWindow
// asks only for one that is mapped).
void askToMaximise(SDL_Window* window);

// Whether a window manager runs on the window's screen; off X11 the compositor always manages
// windows.
bool windowManagerRunning(SDL_Window* window);

// Whether the window has the keyboard focus now (always, off X11).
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

// The factor by which the desktop asks programs to draw larger than at 96 dpi (text, sizes and
// margins alike), for the window's screen: on X11 GTK's GDK_SCALE where it is set, otherwise the X
// resources' Xft.dpi against 96 (xrdb); 1 where nothing says more. A Wayland compositor tells its
// scale through the window's size in pixels instead (SDL_GetWindowSizeInPixels, for a window made
// with SDL_WINDOW_ALLOW_HIGHDPI): 1 here.
double desktopScale(SDL_Window* window);

// The colour the window system paints into a part of the window that has to be redrawn, before
// the program draws there again (0xRRGGBB). A Wayland compositor paints nothing and shows no window
// at all until the program gives it a picture: there the program paints it (keepBackground) into a
// window that OpenGL does not draw.
void setBackgroundColour(SDL_Window* window, unsigned rgb);

// The window's picture comes from OpenGL from now on (its context was made): no background is
// painted over it.
void noteDrawnWithOpenGL(SDL_Window* window);

// Called with every window event: on Wayland a window with a background colour that OpenGL does
// not draw, just shown, exposed or resized, is given a picture of that colour at its size.
void keepBackground(const SDL_WindowEvent& event);

// What the program does with the window system's errors, set up before the window system is
// started, where `videoDrivers` (SDL's list, tried in turn) begins with X11. On X11 Xlib's default
// handlers are replaced: errors of requests that the desktop may refuse for reasons outside the
// program (about another program's windows, for the keyboard focus, of optional extensions: see
// x11/x_errors.cpp) are let go; an error raised by an OpenGL (GLX) request means that there is no
// picture, said once on stderr, and the game goes on; any other error, which leaves a window or a
// picture missing, ends the program with status 1 and one line on stderr naming the request and
// the error, whenever it comes, as a lost connection to the X server does.
void handleWindowSystemErrors(const std::string& videoDrivers);

// Judges the errors of the window's connection before any handler that SDL or Mesa put in place for
// a while, so that a fault ends the program there too; called for the program's first window.
void judgeWindowSystemErrorsFirst(SDL_Window* window);

// Asks SDL for the window to have the keyboard focus (SDL_SetWindowInputFocus), or shows it
// (SDL_ShowWindow, which asks for the focus where SDL found no window manager at its start):
// a refusal of that focus, which a desktop that hides the window or takes it away may give, is let go.
void setInputFocus(SDL_Window* window);
void showWindow(SDL_Window* window);

// The keyboard after the window manager goes away or another one starts. The old one took the
// focus with it and a new one leaves it where it finds it, so no window of the program would get
// keys (an open box could never be answered); for a while after such a change the window that
// answers keys, the topmost box or the main window, takes the keyboard itself, where no window has
// it or one of the program's windows had it before the change.

// Whether the event is one of the window system's own, which tell of changes of window manager.
bool isWindowSystemEvent(const SDL_Event& event);

// Looks at such an event: when one of the program's windows is unmapped, mapped, taken out of its
// frame or put into another and the window manager (one that announces itself or one that does not,
// such as twm) is no longer the one seen before, the while begins in which the keyboard is kept on
// the window that answers keys. True then: a window manager has come, gone or taken over.
bool watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow);

// Called on every turn of the message loop: for a few seconds after such an event, now and then
// looks again whether the window manager has changed, for one that goes only after it has taken
// the windows out of its frames. True when it has.
bool lookAgainAtWindowManager(SDL_Window* anyWindow);

// Notes the window manager that runs as the program's first window exists (none, or one), for
// the changes above to be told from it; later calls do nothing.
void noteWindowManagerOnce(SDL_Window* anyWindow);

// Called on every turn of the message loop with the window that answers keys (null: none).
void keepKeyboardOn(SDL_Window* window);

// Monitors.

// Before the window system is started (a display named but not yet opened): the windows are to
// open on the screen that the display's name gives, such as the second of DISPLAY=:0.1. Only when
// `videoDrivers` (SDL's list, tried in turn) begins with X11: no X server is asked otherwise.
void openOnTheNamedScreen(const std::string& videoDrivers);

// The bounds of the monitor that shows most of the window (for a window on none, the nearest), as
// they are now; false when nothing can be told.
bool monitorOf(SDL_Window* window, SDL_Rect& bounds);

// Asks the window system to tell of changes of the monitors (a new mode, place, or one plugged in
// or out) on the window's screen; later calls do nothing.
void watchScreenChanges(SDL_Window* window);

// Whether the event tells of such a change.
bool isScreenChange(const SDL_Event& event);

}  // namespace platform::detail
