// The allocator's policy for the software renderer, set before main. Mesa's llvmpipe allocates and
// frees its large per-frame buffers every frame; by default glibc hands each of them back to the
// system and the next frame faults fresh zeroed pages in again, which costs as much as drawing.
// Large blocks are kept in the heap instead.
#include <malloc.h>

namespace {

constexpr int kMmapThreshold = 32 * 1024 * 1024;   // blocks below this come from the heap
constexpr int kTrimThreshold = 256 * 1024 * 1024;  // free memory kept before the heap shrinks

__attribute__((constructor(101))) void keepRenderBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

}  // namespace
