#include "platform/process/console.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

void prepareStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor: this one, as the lower ones are open by now.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
    }
    signal(SIGPIPE, SIG_IGN);
}

void printLine(const std::string& message) {
    // stderr is unbuffered: the line goes out in one write, and a failed one is only a return value.
    std::fprintf(stderr, "quorrin: %s\n", message.c_str());
}

}  // namespace platform
