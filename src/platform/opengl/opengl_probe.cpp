#include "platform/opengl/opengl_probe.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/opengl/gl_visual.h"
#include "platform/process/clock.h"

namespace platform::detail {

namespace {

std::string refusal;

constexpr int kNoVideo = 3;     // the child could not start the window system
constexpr int kNoRoomLeft = 4;  // the renderer started, but left too little
// What the game needs beside the renderer and its frame buffers: fonts, textures, the boxes' windows.
constexpr std::size_t kRoomForTheRest = 64u << 20;
constexpr std::int64_t kGiveUpNanos = 15'000'000'000;  // a renderer that hangs is killed after this

// In the child: a window as large as the screen with the context the game will make, made current
// and presented once, and room left for the rest.
[[noreturn]] void tryOpenGL(const char* renderThreads) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (renderThreads) SDL_setenv("LP_NUM_THREADS", renderThreads, 1);
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);  // its failures are the parent's to tell
    if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(kNoVideo);
    SDL_DisplayMode screen{};
    if (SDL_GetDesktopDisplayMode(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) screen.w = screen.h = 64;
    requestOfferedPixelFormat();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, screen.w, screen.h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) _exit(0);  // a plain failure, which the game itself meets and reports
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context && SDL_GL_MakeCurrent(window, context) == 0) SDL_GL_SwapWindow(window);
    // Address space reserved, not used: the limit counts it all the same.
    void* room = mmap(nullptr, kRoomForTheRest, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    _exit(room == MAP_FAILED ? kNoRoomLeft : 0);
}

// Whether the renderer starts in a child process under the present limit, with `renderThreads`
// render threads (null: as many as it chooses itself).
bool openGLStartsInAChild(const char* renderThreads) {
    pid_t child = fork();
    if (child < 0) return true;  // nothing can be told; the game tries for itself
    if (child == 0) tryOpenGL(renderThreads);
    int status = 0;
    std::int64_t end = monotonicNanos() + kGiveUpNanos;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && monotonicNanos() < end) SDL_Delay(10);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return done == child && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kNoVideo);
}

}  // namespace

void probeOpenGLWithinMemoryLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    // The software renderer starts a render thread for each processor, each with a stack of its
    // own: on a machine with many processors they alone can take more than the limit leaves. Fewer
    // threads draw the same pixels, more slowly, and none (the main thread draws) takes least of
    // all; each is tried in turn, from the most, and the first that fits is kept. Whether one fits
    // grows with the limit, so a larger limit never gets a refusal where a smaller one draws. A
    // number the player chose is kept.
    if (const char* chosen = SDL_getenv("LP_NUM_THREADS")) {
        if (openGLStartsInAChild(chosen)) return;
    } else {
        for (const char* threads : {static_cast<const char*>(nullptr), "4", "1", "0"}) {
            if (openGLStartsInAChild(threads)) {
                if (threads) SDL_setenv("LP_NUM_THREADS", threads, 1);
                return;
            }
        }
    }
    refusal = "the renderer could not start within the address-space limit (ulimit -v " +
              std::to_string(limit.rlim_cur / 1024) + ")";
}

const std::string& openGLRefusal() { return refusal; }

}  // namespace platform::detail
