#pragma once
// Programs a test starts beside itself (X servers, window managers): they die with the test.
#include <sys/types.h>

#include <string>
#include <vector>

namespace xtest {

// Starts `args` with its output thrown away and DISPLAY set to `display` (unless empty); every
// descriptor but `keepFd` is closed in it.
pid_t spawnChild(std::vector<std::string> args, const std::string& display, int keepFd = -1);

// Ends a program started so and waits for it; nothing for pid <= 0.
void stopChild(pid_t pid);

}  // namespace xtest
