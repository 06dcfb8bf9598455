#include "platform/opengl/opengl_probe.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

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

// One try of the renderer in a child process, with a number of render threads (null: as many as it
// chooses itself).
struct Try {
    const char* renderThreads;
    pid_t child = -1;
    enum { running, fits, fails } verdict = running;
};

// Tries each number of render threads at once, each in a child process under the present limit
// (the children have an address space each), and gives the first of them, in their order, that fits:
// a launch waits for one try, not for each in turn. False when none fits.
bool firstThatFits(std::vector<Try>& tries, const char*& chosen) {
    for (Try& t : tries) {
        t.child = fork();
        if (t.child == 0) tryOpenGL(t.renderThreads);
        if (t.child < 0) t.verdict = Try::fits;  // nothing can be told; the game tries for itself
    }
    const std::int64_t end = monotonicNanos() + kGiveUpNanos;
    for (;;) {
        for (Try& t : tries) {
            int status = 0;
            if (t.verdict != Try::running || waitpid(t.child, &status, WNOHANG) != t.child) continue;
            bool started = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kNoVideo);
            t.verdict = started ? Try::fits : Try::fails;
        }
        // Decided once every try before the first that fits has failed; at the end of the wait
        // those still running have hung, and fail.
        const bool late = monotonicNanos() >= end;
        auto first = std::find_if(tries.begin(), tries.end(), [late](const Try& t) {
            return t.verdict == Try::fits || (t.verdict == Try::running && !late);
        });
        if (first == tries.end() || first->verdict == Try::fits) {
            for (Try& t : tries)  // those still running: hung, or no longer needed
                if (t.verdict == Try::running) {
                    kill(t.child, SIGKILL);
                    waitpid(t.child, nullptr, 0);
                }
            if (first == tries.end()) return false;
            chosen = first->renderThreads;
            return true;
        }
        SDL_Delay(5);
    }
}

}  // namespace

void probeOpenGLWithinMemoryLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    // The software renderer starts a render thread for each processor, each with a stack of its
    // own: on a machine with many processors they alone can take more than the limit leaves. Fewer
    // threads draw the same pixels, more slowly, and none (the main thread draws) takes least of
    // all; the most that fits is kept. Whether a number fits grows with the limit, so a larger limit
    // never gets a refusal where a smaller one draws. A number the player chose is kept.
    const char* player = SDL_getenv("LP_NUM_THREADS");
    std::vector<Try> tries;
    if (player)
        tries = {Try{player}};
    else
        tries = {Try{nullptr}, Try{"4"}, Try{"1"}, Try{"0"}};
    const char* chosen = nullptr;
    if (firstThatFits(tries, chosen)) {
        if (!player && chosen) SDL_setenv("LP_NUM_THREADS", chosen, 1);
        return;
    }
    refusal = "the renderer could not start within the address-space limit (ulimit -v " +
              std::to_string(limit.rlim_cur / 1024) + ")";
}

const std::string& openGLRefusal() { return refusal; }

}  // namespace platform::detail
