#include "platform/opengl/gl_context.h"

#include "platform/opengl/frame_economy_events.h"
#include "platform/opengl/gl_visual.h"
#include "platform/opengl/opengl_probe.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/process/console.h"
#include "platform/window_system/window_system.h"

namespace platform {

namespace {

SDL_Window* windowOf(DeviceContext dc) { return static_cast<SDL_Window*>(dc.window()); }

// The pixel format is recorded on the window itself and goes with it.
constexpr const char* kFormatKey = "platform.pixel-format";

bool hasFormat(SDL_Window* window) { return SDL_GetWindowData(window, kFormatKey) != nullptr; }

constexpr std::uint32_t kOfferedFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;

}  // namespace

void detail::requestOfferedPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void detail::reportOpenGLUnavailable(const char* reason) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    printLine(std::string("OpenGL is not available: ") + (reason && *reason ? reason : "unknown"));
}

int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) {
    SDL_Window* window = windowOf(dc);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return 0;
    if ((request.flags & ~kOfferedFlags) != 0) return 0;
    if (request.pixelType != PFD_TYPE_RGBA || request.layerType != PFD_MAIN_PLANE) return 0;
    return 1;
}

bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) {
    SDL_Window* window = windowOf(dc);
    if (format != 1 || choosePixelFormat(dc, request) != 1) return false;
    // A window's pixel format can be set only once.
    if (hasFormat(window)) return false;
    SDL_SetWindowData(window, kFormatKey, window);
    return true;
}

GLContext createContext(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    if (!window || !hasFormat(window)) return nullptr;
    // The renderer that the probe found unable to start within the address-space limit is not
    // tried here either, although SDL's Wayland driver makes every window for OpenGL, the game's
    // too when it was made without (the probe's reason has been said).
    if (!detail::openGLRefusal().empty()) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        detail::reportOpenGLUnavailable(SDL_GetError());
    else
        detail::noteDrawnWithOpenGL(window);
    // Creating the context made it current; it becomes current only when asked.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return context;
}

bool makeCurrent(DeviceContext dc, GLContext context) {
    SDL_Window* window = windowOf(dc);
    if (!window || !context) return false;
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) != 0) return false;
    SDL_GL_SetSwapInterval(0);
    detail::noteContextMadeCurrent(window);
    return true;
}

bool swapBuffers(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    if (!window || SDL_GL_GetCurrentWindow() != window) return false;
    SDL_GL_SwapWindow(window);
    detail::noteSwap(window);
    return true;
}

GLContext currentContext() { return SDL_GL_GetCurrentContext(); }

}  // namespace platform
