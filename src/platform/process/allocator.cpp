// The allocator's policy for the software renderer, set before main. Mesa's llvmpipe allocates and
// frees its large per-frame buffers every frame; by default glibc hands each of them back to the
// system and the next frame faults fresh zeroed pages in again, which costs as much as drawing.
// Large blocks are kept in the heap instead.
// Under a limit on the address space (ulimit -v) every thread that allocates could also get an
// arena of its own, each reserving 64 MiB: with a render thread for each processor that is a
// gigabyte, in which the renderer finds no room to start. Whether a thread makes one depends on
// whether it meets another in the allocator, so even two arenas made the room the renderer needs
// differ by 64 MiB from one start to the next, and whether it could start under a given limit came
// out either way. There one arena serves all threads. Without a limit the reservations cost
// nothing, and the arenas are left as glibc has them.
#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int kMmapThreshold = 32 * 1024 * 1024;   // blocks below this come from the heap
constexpr int kTrimThreshold = 256 * 1024 * 1024;  // free memory kept before the heap shrinks

__attribute__((constructor(101))) void keepRenderBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

}  // namespace
