#pragma once
// What the game wrote to a file it was given as its standard error.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace xtest {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line a launch adds when its window took more than a second to open: a busy machine may add
// it to any launch.
inline constexpr const char* kSlowStartLine = "quorrin: slow start: ";

// The lines of the file, without the slow start's line, which says how fast the machine was and
// nothing of what the test looks at.
inline std::vector<std::string> gameLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kSlowStartLine, 0) != 0) lines.push_back(line);
    return lines;
}

}  // namespace xtest
