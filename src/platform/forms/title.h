#pragma once
#include <string>
namespace platform {

// The application title made from the executable's path: the file name without its folder and
// without everything from its first dot on, its first character as it is and the rest in lower case
// ("DUEL.EXE" gives "Duel", "quorrin" gives "quorrin").
std::string applicationTitleFrom(const std::string& executablePath);

// The path of the running executable, as the system records it.
std::string executablePath();

}  // namespace platform
