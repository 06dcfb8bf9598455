// Loaded into the game ahead of SDL (LD_PRELOAD) while it runs under callgrind with instrumentation
// off (tools/frame-instructions.sh): counts the game's buffer swaps, has callgrind count every
// thread's instructions from the end of swap QUORRIN_FRAMES_WARMUP (default 20) to the end of
// QUORRIN_FRAMES (default 10) swaps later, then ends the game. Each swap returns only once the
// render threads have finished its frame, so the count holds exactly that many whole frames of every
// thread, and the renderer's first frames (its shader compiles) fall in the warm-up.
#include <dlfcn.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

namespace {

long number(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : otherwise;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const long warmUp = number("QUORRIN_FRAMES_WARMUP", 20), frames = number("QUORRIN_FRAMES", 10);
    static long swaps = 0;
    swap(window);
    ++swaps;
    if (swaps == warmUp) {
        CALLGRIND_START_INSTRUMENTATION;
    } else if (swaps == warmUp + frames) {
        CALLGRIND_STOP_INSTRUMENTATION;
        std::fprintf(stderr, "frames counted: %ld\n", frames);
        std::fflush(stderr);
        _exit(0);
    }
}
