/*
 * Binds OpenGL to SDL windows in a fixed order: a pixel format is recorded on the window, a
 * context is created for it, the context is made current, and frames are then swapped. Each step
 * refuses when the one before it has not been done, by a null or false result. Whole and partial
 * presents both report to the frame-on-screen record, which in turn decides whether a partial
 * present is allowed.
 */
#include "gl_context.h"

#include "frame_on_screen.h"
#include "frame_on_screen_events.h"
#include "gl_visual.h"

#include <GL/glx.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstring>

#include <string>

#include "console.h"

namespace platform {

namespace {

SDL_Window* windowOf(DeviceContext dc) { return static_cast<SDL_Window*>(dc.window()); }

// The pixel format is recorded on the window itself and goes with it.
constexpr const char* kFormatKey = "platform.pixel-format";

bool hasFormat(SDL_Window* window) { return SDL_GetWindowData(window, kFormatKey) != nullptr; }

// Any flag outside this set makes choosePixelFormat answer 0; a request with fewer flags, even
// none, still passes.
constexpr std::uint32_t kOfferedFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;

}  // namespace

void detail::requestOfferedPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The flag is never cleared, so only the first reason is printed; a null or empty one prints as
// "unknown".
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

// Format 1 is the only index accepted, and the request is checked again here, so an index kept
// from another request does not get through.
bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) {
    SDL_Window* window = windowOf(dc);
    if (format != 1 || choosePixelFormat(dc, request) != 1) return false;
    // A window's pixel format can be set only once.
    if (hasFormat(window)) return false;
    // The stored pointer serves only as a non-null mark for hasFormat.
    SDL_SetWindowData(window, kFormatKey, window);
    return true;
}

GLContext createContext(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    if (!window || !hasFormat(window)) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The error is read before the next SDL call, which could replace it.
    if (!context) detail::reportOpenGLUnavailable(SDL_GetError());
    // Creating the context made it current; it becomes current only when asked.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return context;
}

bool makeCurrent(DeviceContext dc, GLContext context) {
    SDL_Window* window = windowOf(dc);
    if (!window || !context) return false;
    // The swap interval belongs to the current context, so it is set only after this succeeds.
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) != 0) return false;
    SDL_GL_SetSwapInterval(0);
    return true;
}

bool swapBuffers(DeviceContext dc) {
    SDL_Window* window = windowOf(dc);
    if (!window || SDL_GL_GetCurrentWindow() != window) return false;
    SDL_GL_SwapWindow(window);
    detail::noteSwap(window);
    return true;
}

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// The window system's copy of a part of the back buffer to the window (GLX_MESA_copy_sub_buffer),
// with the display and drawable to give it; null where there is none.
struct SubBufferCopy {
    CopySubBuffer copy = nullptr;
    Display* display = nullptr;
    Window drawable = 0;
};

SubBufferCopy subBufferCopyFor(SDL_Window* window) {
    SubBufferCopy result;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return result;
    // Looked up once, at the first X11 window, and reused for later ones, a null result included.
    // The extension string is checked first because GLX may return a non-null address for a
    // function it does not support.
    static CopySubBuffer copy = [display = info.info.x11.display]() -> CopySubBuffer {
        const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
        if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
        return reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    }();
    result.copy = copy;
    result.display = info.info.x11.display;
    result.drawable = info.info.x11.window;
    return result;
}

}  // namespace

bool swapBufferRows(DeviceContext dc, int bottom, int height) {
    SDL_Window* window = windowOf(dc);
    if (!window || SDL_GL_GetCurrentWindow() != window) return false;
    // A partial copy leaves the other rows as they are, so it is right only while the window still
    // shows the last frame; otherwise the whole buffer is swapped.
    if (!lastFrameStillShown(dc)) return swapBuffers(dc);
    SubBufferCopy sub = subBufferCopyFor(window);
    if (!sub.copy) return swapBuffers(dc);
    int width = 0, clientHeight = 0;
    SDL_GL_GetDrawableSize(window, &width, &clientHeight);
    bottom = std::max(bottom, 0);
    // Rows count from the bottom edge, as in OpenGL. With a drawable 600 high, bottom 500 and
    // height 200 leave 100 rows; bottom 600 leaves none, and the call succeeds without copying.
    height = std::min(height, clientHeight - bottom);
    if (height > 0) sub.copy(sub.display, sub.drawable, 0, bottom, width, height);
    detail::noteSwap(window);
    return true;
}

GLContext currentContext() { return SDL_GL_GetCurrentContext(); }

}  // namespace platform
