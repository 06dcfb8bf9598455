/*
 * Holds the seed all Random calls share; from 0, the first draw is 0.
 */
#include "platform/process/random.h"

namespace platform {

std::uint32_t RandSeed = 0;

}  // namespace platform
