#pragma once
#include <SDL2/SDL.h>

// The OpenGL context current on the thread, kept across work that SDL does with a context of its
// own: the renderer through which it shows a window's surface where the window system has no
// surface of its own to draw into (Wayland) makes its context current as it draws and leaves it so.
namespace platform::detail {

class KeptCurrentContext {
public:
    KeptCurrentContext() : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {}
    // Makes the context and window of the start current again, if another took their place.
    ~KeptCurrentContext();
    KeptCurrentContext(const KeptCurrentContext&) = delete;
    KeptCurrentContext& operator=(const KeptCurrentContext&) = delete;

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace platform::detail
