/*
 * Finds the running executable's path and turns such a path into a title.
 */
#include "platform/forms/title.h"

#include <unistd.h>

#include <cctype>
#include <climits>

namespace platform {

std::string applicationTitleFrom(const std::string& executablePath) {
    // Without a slash, npos + 1 wraps to 0 and the whole string is kept; "/opt/DEMO.x86" ends up
    // as "Demo".
    std::string name = executablePath.substr(executablePath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string executablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace platform
