#pragma once
#include <cstdint>
// The floating-point set-up made before any of the program's own code runs: the x87 control word
// 0x133F (all six exceptions masked, 64-bit mantissa, round to nearest) and every SSE exception
// masked, so invalid or overflowing operations give NaN or infinity and never trap.
namespace platform {

constexpr std::uint16_t kFpuControlWord = 0x133F;

std::uint16_t x87ControlWord();
std::uint32_t sseControlStatus();
void setDefaultFloatingPointControl();

}  // namespace platform
