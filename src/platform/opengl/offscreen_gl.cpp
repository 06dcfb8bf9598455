/*
 * Opens SDL video if nothing has yet, then a hidden window, then a context that is made current at
 * once. A failure at any step ends construction without an exception and leaves the context null,
 * so callers ask ok() before they draw, swap or resize.
 */
#include "platform/opengl/offscreen_gl.h"

#include <SDL2/SDL.h>

#include "platform/opengl/gl_visual.h"

namespace platform {

struct OffscreenGL::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

OffscreenGL::OffscreenGL(int width, int height) : impl_(std::make_unique<Impl>()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    detail::requestOfferedPixelFormat();
    impl_->window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!impl_->window) return;
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context) makeCurrent();
}

OffscreenGL::~OffscreenGL() {
    if (impl_->context) {
        // The context is taken off the thread before it is deleted, and the window goes last.
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
}

bool OffscreenGL::ok() const { return impl_->context != nullptr; }

void OffscreenGL::makeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // The interval applies to the current context, so it follows the switch; 0 means swaps do not
    // wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
}

void OffscreenGL::swap() { SDL_GL_SwapWindow(impl_->window); }

void OffscreenGL::resize(int width, int height) { SDL_SetWindowSize(impl_->window, width, height); }

}  // namespace platform
