#include "keyboard_focus.h"

#include <SDL2/SDL_syswm.h>

#include <chrono>

#include "clock.h"
#include "x11_window.h"

namespace platform::detail {

namespace {

// Long enough for a new window manager to have taken every window into its frame and made its
// own choice of focus, which is overruled until then.
constexpr std::int64_t kKeepNanos = 1'500'000'000;

std::int64_t keepUntil = 0;

}  // namespace

bool windowManagerChanged(const SDL_Event& event) {
    return event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
           event.syswm.msg->msg.x11.event.type == ReparentNotify;
}

void noteWindowManagerChange() { keepUntil = monotonicNanos() + kKeepNanos; }

void keepKeyboardOn(SDL_Window* window) {
    if (keepUntil == 0) return;
    if (monotonicNanos() > keepUntil) {
        keepUntil = 0;
        return;
    }
    if (window && !holdsKeyboard(window)) giveKeyboard(window);
}

}  // namespace platform::detail
