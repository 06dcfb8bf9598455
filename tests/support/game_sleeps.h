#pragma once
// A count of the game's ticks that does not depend on how fast the machine runs them, read from
// outside the game on any desktop.
#include <fstream>
#include <optional>
#include <string>

namespace playing {

// How often the game's main thread has gone to sleep so far: once a tick at least, as it waits
// for the next one, and once more for each burst of events that wakes it. A count of the ticks
// that does not depend on how fast the machine runs them; nothing once the game has gone.
inline std::optional<long> sleepsOf(long pid) {
    const std::string id = std::to_string(pid);
    std::ifstream status("/proc/" + id + "/task/" + id + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return std::nullopt;
}

}  // namespace playing
