#include "platform/process/fpu.h"

#include <xmmintrin.h>

namespace platform {

std::uint16_t x87ControlWord() {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint32_t sseControlStatus() { return _mm_getcsr(); }

void setDefaultFloatingPointControl() {
    std::uint16_t cw = kFpuControlWord;
    asm volatile("fldcw %0" : : "m"(cw));
    _mm_setcsr(_mm_getcsr() | 0x1F80u);  // the six SSE exception mask bits
}

namespace {
// Priority 101 runs ahead of every ordinary static constructor, so no code of ours sees other settings.
__attribute__((constructor(101))) void initialiseFloatingPoint() { setDefaultFloatingPointControl(); }
}  // namespace

}  // namespace platform
