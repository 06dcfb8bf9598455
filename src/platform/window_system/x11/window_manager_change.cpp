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

// A window manager that goes by itself first takes the windows out of its frames and only then
// leaves: the events of the windows may all come while it still runs. It is looked for again, now
// and then, for a while after them.
constexpr std::int64_t kLookAgainNanos = 5'000'000'000, kLookEveryNanos = 50'000'000;

std::int64_t keepUntil = 0;
std::int64_t lookAgainUntil = 0, lookedAt = 0;
bool seen = false;                // whether a window manager (or none) has been seen yet
unsigned long windowManager = 0;  // the one seen last (windowManagerOf); 0: none
// Whether one of the program's windows has had the keyboard since another program took it, and
// whether one had it when the window manager changed.
bool programHadKeyboard = false, hadKeyboardAtChange = false;

// A focus change of one of the program's windows that the player or a program made, not one that
// a keyboard grab or the pointer's moves make in passing.
bool isRealFocusChange(const XFocusChangeEvent& focus) {
    return focus.mode != NotifyGrab && focus.mode != NotifyUngrab && focus.detail != NotifyPointer &&
           focus.detail != NotifyInferior;
}

// Whether the window manager is another one (or none) than the one seen before; a change begins
// the while in which the keyboard is kept.
bool lookAtWindowManager(SDL_Window* anyWindow) {
    lookedAt = monotonicNanos();
    unsigned long now = windowManagerOf(anyWindow);
    const bool changed = seen && now != windowManager;
    if (changed) {
        // A window manager replaced is seen as two changes, to none and to the new one: what counts
        // is who had the keyboard before the first, not the focus the program took in between.
        if (keepUntil == 0 || monotonicNanos() > keepUntil) hadKeyboardAtChange = programHadKeyboard;
        keepUntil = monotonicNanos() + kKeepNanos;
    }
    seen = true;
    windowManager = now;
    return changed;
}

}  // namespace

bool watchWindowManager(const SDL_Event& event, SDL_Window* anyWindow) {
    const XEvent& x = event.syswm.msg->msg.x11.event;
    int type = x.type;
    if (type == FocusIn && isRealFocusChange(x.xfocus)) programHadKeyboard = true;
    // A window of the program loses the keyboard to another program's window, or to none: a window
    // manager that goes drops the focus as it takes the windows out of its frames, and that loss
    // does not count, so that the window that had the keyboard gets it back.
    if (type == FocusOut && isRealFocusChange(x.xfocus) && !keyboardHeldByNoWindow(anyWindow))
        programHadKeyboard = false;
    // A window manager that goes takes the program's windows out of its frames (they are unmapped,
    // and put back onto the screen's root); a new one puts them into frames of its own. Window
    // managers also frame and unframe windows as they come and go: only a different window manager
    // (or none) counts as a change.
    if (type != ReparentNotify && type != UnmapNotify && type != MapNotify) return false;
    lookAgainUntil = monotonicNanos() + kLookAgainNanos;
    return lookAtWindowManager(anyWindow);
}

bool lookAgainAtWindowManager(SDL_Window* anyWindow) {
    if (lookAgainUntil == 0 || !anyWindow) return false;
    const std::int64_t now = monotonicNanos();
    if (now > lookAgainUntil) lookAgainUntil = 0;
    if (lookAgainUntil == 0 || now - lookedAt < kLookEveryNanos) return false;
    return lookAtWindowManager(anyWindow);
}

void noteWindowManagerOnce(SDL_Window* anyWindow) {
    if (seen || !anyWindow) return;
    seen = true;
    windowManager = windowManagerOf(anyWindow);
}

void keepKeyboardOn(SDL_Window* window) {
    if (keepUntil == 0) return;
    if (monotonicNanos() > keepUntil) {
        keepUntil = 0;
        return;
    }
    // The window takes the keyboard where no window has it, or from any window when one of the
    // program's had it before the change; otherwise another program's window that has it, which
    // the player chose, keeps it.
    if (window && !holdsKeyboard(window) && (hadKeyboardAtChange || keyboardHeldByNoWindow(window)))
        giveKeyboard(window);
}

}  // namespace platform::detail::x11
