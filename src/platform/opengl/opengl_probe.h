#pragma once
// Under a limit on the address space (ulimit -v), Mesa's renderer may crash or hang while it sets
// itself up instead of failing (it takes hundreds of megabytes: its libraries, a stack for each of
// its render threads). Whether it can be had is tried first in a copy of the process, which may
// crash or be killed without harm.
#include <string>

namespace platform::detail {

// Tries, when the address space is limited, whether an OpenGL window and context can be had, in a
// child process with the same limit and the same video driver; call it before the window system is
// started. Where the renderer's own number of render threads does not fit, fewer are tried, none
// last, and the first number that fits is kept for the game (LP_NUM_THREADS). Without a limit it
// tries nothing.
void probeOpenGLWithinMemoryLimit();

// Why OpenGL must not be tried in this process; empty when nothing stands against it.
const std::string& openGLRefusal();

}  // namespace platform::detail
