#pragma once
// An Xorg server of a test's own with Debian's dummy video driver, and openbox on it: unlike Xvfb's,
// its RandR outputs (DUMMY0, DUMMY1, …) can be given modes and places, as monitors side by side
// are. Xorg may need to run as root; where it cannot start, ok() is false and whyNot() says why.
#include <sys/types.h>

#include <string>

#include "support/game_process.h"

namespace xtest {

class DummyXorg {
public:
    DummyXorg();
    ~DummyXorg();
    DummyXorg(const DummyXorg&) = delete;
    DummyXorg& operator=(const DummyXorg&) = delete;

    bool ok() const { return ok_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::string& display() const { return display_; }

    // Runs xrandr with the arguments on this server; true when it succeeds.
    bool xrandr(const std::string& arguments) const;

private:
    TempDir folder_;
    pid_t server_ = -1, windowManager_ = -1;
    std::string display_, whyNot_;
    bool ok_ = false;
};

}  // namespace xtest
