/*
 * Picks, call by call, the window system's code that answers, and keeps no state of its own. The
 * choice is made anew each time, from the window or event at hand, from SDL's running driver, or,
 * before a window exists, from the text of the driver list. A dialog needs calls on both sides of
 * its showing: markAsDialog and setTransientFor before it act on X11 alone, markShownDialog after
 * it acts on the other drivers alone.
 */
#include "platform/window_system/window_system.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window_system/wayland/wayland.h"
#include "platform/window_system/x11/x11.h"

// Each call goes to X11 for X11 windows, a few to Wayland for Wayland ones; other video drivers get
// the neutral answer.
namespace platform::detail {

FrameExtents requestFrameExtents(SDL_Window* window) {
    return x11::isX11Window(window) ? x11::requestFrameExtents(window) : FrameExtents{};
}

// On false `extents` is cleared but `outer` may be left as it was, so the result has to be checked
// before `outer` is read.
bool measureFrame(SDL_Window* window, SDL_Rect& outer, FrameExtents& extents) {
    if (x11::isX11Window(window)) return x11::measureFrame(window, outer, extents);
    extents = {};
    return false;
}

void markAsDialog(SDL_Window* window) {
    if (x11::isX11Window(window)) x11::markAsDialog(window);
}

void setTransientFor(SDL_Window* window, SDL_Window* owner) {
    if (x11::isX11Window(window)) x11::setTransientFor(window, owner);
}

void markShownDialog(SDL_Window* window, SDL_Window* owner) {
    if (x11::isX11Window(window)) return;
    int width = 0, height = 0;
    // The size is read back and pinned as it is now, so the window must already have its final
    // size: one of 400 by 150 gets exactly that as both minimum and maximum.
    SDL_GetWindowSize(window, &width, &height);
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
    if (owner) SDL_SetWindowModalFor(window, owner);
}

void askToMaximise(SDL_Window* window) {
    if (x11::isX11Window(window))
        x11::askToMaximise(window);
    else
        SDL_MaximizeWindow(window);
}

bool windowManagerRunning(SDL_Window* window) {
    return !x11::isX11Window(window) || x11::runningWindowManager(window) != 0;
}

bool holdsKeyboard(SDL_Window* window) { return !x11::isX11Window(window) || x11::holdsKeyboard(window); }

void giveKeyboard(SDL_Window* window) {
    if (x11::isX11Window(window)) x11::giveKeyboard(window);
}

// True says only that the wait is over, not that input came: the time running out or a signal ends
// it too.
bool waitForInput(SDL_Window* window, long long timeoutNs) {
    if (!x11::isX11Window(window)) return false;
    x11::waitForInput(window, timeoutNs);
    return true;
}

bool keyDownNow(SDL_Window* window, SDL_Keycode key) {
    return x11::isX11Window(window) && x11::keyDownNow(window, key);
}

double desktopScale(SDL_Window* window) { return x11::isX11Window(window) ? x11::desktopScale(window) : 1.0; }

void setBackgroundColour(SDL_Window* window, unsigned rgb) {
    if (x11::isX11Window(window))
        x11::setBackgroundColour(window, rgb);
    else if (wayland::isWaylandWindow(window))
        wayland::setBackgroundColour(window, rgb);
}

void noteDrawnWithOpenGL(SDL_Window* window) {
    if (wayland::isWaylandWindow(window)) wayland::noteDrawnWithOpenGL(window);
}

void keepBackground(const SDL_WindowEvent& event) {
    // Asks for the driver, not the window, since the event carries only a window's ID.
    if (!x11::isX11Driver()) wayland::keepBackground(event);
}

namespace {
// The comma keeps a longer name that merely begins with x11 from matching: "x11,wayland" passes,
// "wayland,x11" does not.
bool x11TriedFirst(const std::string& videoDrivers) {
    return videoDrivers == "x11" || videoDrivers.starts_with("x11,");
}
}  // namespace

void handleWindowSystemErrors(const std::string& videoDrivers) {
    if (x11TriedFirst(videoDrivers)) x11::handleXErrors();
}

void judgeWindowSystemErrorsFirst(SDL_Window* window) {
    if (x11::isX11Window(window)) x11::judgeXErrorsFirst(window);
}

void setInputFocus(SDL_Window* window) {
    if (x11::isX11Window(window))
        x11::askForFocus(window, [window] { SDL_SetWindowInputFocus(window); });
    else
        SDL_SetWindowInputFocus(window);
}

void showWindow(SDL_Window* window) {
    if (x11::isX11Window(window))
        x11::askForFocus(window, [window] { SDL_ShowWindow(window); });
    else
        SDL_ShowWindow(window);
}

bool isWindowSystemEvent(const SDL_Event& event) { return event.type == SDL_SYSWMEVENT; }

bool watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow) {
    return anyWindow && x11::isX11SystemEvent(event) && x11::watchWindowManager(event, anyWindow);
}

bool lookAgainAtWindowManager(SDL_Window* anyWindow) {
    return x11::isX11Window(anyWindow) && x11::lookAgainAtWindowManager(anyWindow);
}

void noteWindowManagerOnce(SDL_Window* anyWindow) {
    if (x11::isX11Window(anyWindow)) x11::noteWindowManagerOnce(anyWindow);
}

void keepKeyboardOn(SDL_Window* window) {
    // The driver is asked because `window` may be null, which x11::keepKeyboardOn has to be told
    // as well.
    if (x11::isX11Driver()) x11::keepKeyboardOn(window);
}

void openOnTheNamedScreen(const std::string& videoDrivers) {
    if (!x11TriedFirst(videoDrivers)) return;
    if (const char* display = std::getenv("DISPLAY"); display && *display) x11::keepToTheNamedScreen();
}

bool monitorOf(SDL_Window* window, SDL_Rect& bounds) {
    if (x11::isX11Window(window)) return x11::monitorOf(window, bounds);
    // SDL gives a negative index on failure, which max turns into 0, the first display.
    return window && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0;
}

void watchScreenChanges(SDL_Window* window) {
    if (x11::isX11Window(window)) x11::watchScreenChanges(window);
}

bool isScreenChange(const SDL_Event& event) {
    return event.type == SDL_DISPLAYEVENT || x11::isScreenChangeEvent(event);
}

}  // namespace platform::detail
