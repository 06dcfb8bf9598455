#include "frame_on_screen.h"

#include <map>

#include "frame_on_screen_events.h"

namespace platform {

namespace {

// Windows whose last swapped frame is on screen, untouched since.
std::map<SDL_Window*, bool>& frameShown() {
    static std::map<SDL_Window*, bool> shown;
    return shown;
}

SDL_Window* windowOf(DeviceContext dc) { return static_cast<SDL_Window*>(dc.window()); }

bool onScreen(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

}  // namespace

bool lastFrameStillShown(DeviceContext dc) {
    auto found = frameShown().find(windowOf(dc));
    return found != frameShown().end() && found->second && onScreen(found->first);
}

bool windowCanBeSeen(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    return !window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}

void detail::noteWindowEvent(SDL_Window* window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: frameShown()[window] = false; break;
        default: break;
    }
}

void detail::noteSwap(SDL_Window* window) {
    // A frame swapped while the window is off screen is not what it will show when it comes back.
    frameShown()[window] = onScreen(window);
}

void detail::forgetWindow(SDL_Window* window) { frameShown().erase(window); }

}  // namespace platform
