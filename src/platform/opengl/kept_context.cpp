#include "platform/opengl/kept_context.h"

#include "platform/opengl/frame_economy_events.h"

namespace platform::detail {

KeptCurrentContext::~KeptCurrentContext() {
    if (!context_ || (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_)) return;
    SDL_GL_MakeCurrent(window_, context_);
    // What the window's back buffer holds is not known after its context has been off the thread.
    noteContextMadeCurrent(window_);
}

}  // namespace platform::detail
