#include "platform/window_system/window_canvas.h"

#include "platform/window_system/wayland/wayland.h"

namespace platform::detail {

WindowCanvas::WindowCanvas(SDL_Window* window)
    : window_(window), shared_(wayland::SharedMemoryPicture::forWindow(window)) {}

WindowCanvas::~WindowCanvas() = default;

SDL_Surface* WindowCanvas::begin() {
    if (shared_) return shared_->begin();
    // Off Wayland: SDL's own surface (the application leaves it to the window system, never to a
    // GL renderer of SDL's).
    return wayland::isWaylandWindow(window_) ? nullptr : SDL_GetWindowSurface(window_);
}

void WindowCanvas::show() {
    if (shared_)
        shared_->show();
    else if (!wayland::isWaylandWindow(window_))
        SDL_UpdateWindowSurface(window_);
}

}  // namespace platform::detail
