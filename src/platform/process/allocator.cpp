// The allocator's policy for the software renderer, set before main. Mesa's llvmpipe allocates and
// frees its large per-frame buffers every frame; by default glibc hands each of them back to the
// system and the next frame faults fresh zeroed pages in again, which costs as much as drawing.
// Large blocks are kept in the heap instead.
// Every thread that allocates would also get an arena of its own, each reserving 64 MiB of address
// space: with a render thread for each processor that is a gigabyte, in which a limit on the
// address space (ulimit -v) leaves the renderer no room to start. Two arenas serve all threads.
#include <malloc.h>

namespace {

constexpr int kMmapThreshold = 32 * 1024 * 1024;   // blocks below this come from the heap
constexpr int kTrimThreshold = 256 * 1024 * 1024;  // free memory kept before the heap shrinks
constexpr int kArenas = 2;

__attribute__((constructor(101))) void keepRenderBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_ARENA_MAX, kArenas);
}

}  // namespace
