// The keyboard kept on the program's windows for a while after a change of window manager.
#include <SDL2/SDL_syswm.h>

#include <cstdint>

#include "platform/process/clock.h"
#include "platform/window_system/x11/x11.h"

namespace platform::detail::x11 {

namespace {

// Long enough for a new window manager to have taken every window into its frame and made its
// own choice of focus, which is overruled until then.
constexpr std::int64_t kKeepNanos = 1'500'000'000;

std::int64_t keepUntil = 0;
bool seen = false;                // whether a window manager (or none) has been seen yet
unsigned long windowManager = 0;  // the one seen last; 0: none

}  // namespace

bool isWindowManagerEvent(const SDL_Event& event) {
    return event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11;
}

void watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow) {
    // A window manager that goes takes the program's windows out of its frames (they are unmapped,
    // and put back onto the screen's root); a new one puts them into frames of its own. Window
    // managers also frame and unframe windows as they come and go: only a different window manager
    // (or none) counts as a change.
    int type = event.syswm.msg->msg.x11.event.type;
    if (type != ReparentNotify && type != UnmapNotify && type != MapNotify) return;
    unsigned long now = runningWindowManager(anyWindow);
    if (seen && now != windowManager) keepUntil = monotonicNanos() + kKeepNanos;
    seen = true;
    windowManager = now;
}

void noteWindowManagerOnce(SDL_Window* anyWindow) {
    if (seen || !anyWindow) return;
    seen = true;
    windowManager = runningWindowManager(anyWindow);
}

void keepKeyboardOn(SDL_Window* window) {
    if (keepUntil == 0) return;
    if (monotonicNanos() > keepUntil) {
        keepUntil = 0;
        return;
    }
    if (window && !holdsKeyboard(window)) giveKeyboard(window);
}

}  // namespace platform::detail::x11
