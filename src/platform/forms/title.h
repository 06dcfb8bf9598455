#pragma once
#include <string>
namespace platform {

// The application title made from the executable's path: the file name without its folder and
// without everything from its first dot on, its first letter in upper case and the rest in lower case
// ("DUEL.EXE" and "duel" both give "Duel").
std::string applicationTitleFrom(const std::string& executablePath);

// The path of the running executable, as the system records it.
std::string executablePath();

}  // namespace platform
