#pragma once
// A window whose picture the program draws itself in software (a message box): a surface of the
// window's size in pixels to draw into, and the putting of it on the screen, with no OpenGL
// anywhere: on X11 SDL's own window surface, which the X server shows; on Wayland buffers of memory
// shared with the compositor (wayland/wayland.h).
#include <SDL2/SDL.h>

#include <memory>

namespace platform::detail {

namespace wayland {
class SharedMemoryPicture;
}

class WindowCanvas {
public:
    explicit WindowCanvas(SDL_Window* window);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // The surface to draw the next picture into; null when the window can show none.
    SDL_Surface* begin();
    // Shows what was drawn since begin.
    void show();

private:
    SDL_Window* window_;
    std::unique_ptr<wayland::SharedMemoryPicture> shared_;
};

}  // namespace platform::detail
