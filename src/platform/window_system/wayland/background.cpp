#include <map>
#include <memory>

#include "platform/window_system/wayland/wayland.h"

namespace platform::detail::wayland {

namespace {

struct Background {
    unsigned rgb = 0;
    bool drawnWithOpenGL = false;
    std::unique_ptr<SharedMemoryPicture> picture;
};

// By window id: SDL never gives a destroyed window's id to another. Never destroyed itself: what is
// left at the end belongs to a connection that SDL has closed by then.
std::map<Uint32, Background>& backgrounds() {
    static auto* all = new std::map<Uint32, Background>;
    return *all;
}

}  // namespace

void setBackgroundColour(SDL_Window* window, unsigned rgb) {
    Background& background = backgrounds()[SDL_GetWindowID(window)];
    background.rgb = rgb;
    if (!background.picture) background.picture = SharedMemoryPicture::forWindow(window);
}

void noteDrawnWithOpenGL(SDL_Window* window) {
    auto found = backgrounds().find(SDL_GetWindowID(window));
    if (found == backgrounds().end()) return;
    found->second.drawnWithOpenGL = true;
    found->second.picture.reset();
}

void keepBackground(const SDL_WindowEvent& event) {
    // The backgrounds of windows that are gone go with them.
    std::erase_if(backgrounds(), [](const auto& entry) { return SDL_GetWindowFromID(entry.first) == nullptr; });
    if (event.event != SDL_WINDOWEVENT_SHOWN && event.event != SDL_WINDOWEVENT_EXPOSED &&
        event.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return;
    auto found = backgrounds().find(event.windowID);
    if (found == backgrounds().end() || found->second.drawnWithOpenGL || !found->second.picture) return;
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return;
    if (SDL_Surface* surface = found->second.picture->begin()) {
        const unsigned rgb = found->second.rgb;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        found->second.picture->show();
    }
}

}  // namespace platform::detail::wayland
