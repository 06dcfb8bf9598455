#include "platform/opengl/frame_on_screen.h"

#include <map>

#include "platform/opengl/frame_on_screen_events.h"

namespace platform {

namespace {

// A window's last swapped frame: whether it is on screen, untouched since, the drawable size it was
// swapped at, and how many swaps in a row have been at that size with nothing touching the window
// or its buffers between them. A window whose size has changed since (SDL can report the new size
// before the window system's event for it comes in) does not show that frame any more. Nor can the
// first frame swapped after a resize be trusted: the renderer takes the window's new size for its
// back buffer only from one frame after the window system reports it, so that frame may have been
// drawn into a buffer of the old size (and shows misplaced), and the new buffer's contents are
// undefined. From the second swap at an unchanged size on, frames are drawn at the size they are
// shown at, into a buffer that holds what the frames before them left there.
struct LastFrame {
    bool shown = false;
    int width = 0, height = 0;
    int swapsAtSize = 0;
};

std::map<SDL_Window*, LastFrame>& lastFrames() {
    static std::map<SDL_Window*, LastFrame> frames;
    return frames;
}

bool sameSize(SDL_Window* window, const LastFrame& frame) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width == frame.width && height == frame.height;
}

SDL_Window* windowOf(DeviceContext dc) { return static_cast<SDL_Window*>(dc.window()); }

bool onScreen(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

}  // namespace

bool lastFrameStillShown(DeviceContext dc) {
    auto found = lastFrames().find(windowOf(dc));
    return found != lastFrames().end() && found->second.shown && found->second.swapsAtSize >= 2 &&
           onScreen(found->first) && sameSize(found->first, found->second);
}

bool windowCanBeSeen(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    return !window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}

void detail::noteWindowEvent(SDL_Window* window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: lastFrames()[window] = LastFrame{}; break;
        default: break;
    }
}

void detail::noteSwap(SDL_Window* window) {
    // A frame swapped while the window is off screen is not what it will show when it comes back.
    LastFrame& frame = lastFrames()[window];
    frame.shown = onScreen(window);
    frame.swapsAtSize = sameSize(window, frame) && frame.swapsAtSize > 0 ? frame.swapsAtSize + 1 : 1;
    SDL_GL_GetDrawableSize(window, &frame.width, &frame.height);
}

void detail::noteContextMadeCurrent(SDL_Window* window) { lastFrames()[window] = LastFrame{}; }

void detail::forgetWindow(SDL_Window* window) { lastFrames().erase(window); }

}  // namespace platform
