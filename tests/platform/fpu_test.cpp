#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/process/fpu.h"

namespace {

TEST(FloatingPointControl, IsSetBeforeMainRuns) {
    // Bit 6 of the x87 control word is reserved and always reads back as 1.
    EXPECT_EQ(platform::x87ControlWord() & ~0x40, platform::kFpuControlWord);
    EXPECT_EQ(platform::sseControlStatus() & 0x1F80u, 0x1F80u) << "every SSE exception masked";
}

TEST(FloatingPointControl, InvalidAndOverflowingOperationsGiveNanAndInfinity) {
    volatile long double zero = 0, minusOne = -1, huge = std::numeric_limits<long double>::max();
    EXPECT_TRUE(std::isinf(1 / zero));
    EXPECT_TRUE(std::isnan(std::sqrt(minusOne)));
    EXPECT_TRUE(std::isinf(huge * huge));
    volatile double dzero = 0;
    EXPECT_TRUE(std::isnan(dzero / dzero));
}

TEST(FloatingPointControl, UsesExtendedPrecisionAndRoundsToNearest) {
    // 64-bit mantissa: 1 + 2^-63 is distinguishable from 1 in long double arithmetic.
    volatile long double one = 1, tiny = std::ldexp(1.0L, -63);
    EXPECT_NE(one + tiny, one);
    EXPECT_EQ(platform::x87ControlWord() & 0x0C00, 0) << "round to nearest";
}

}  // namespace
