#pragma once
#include <string>

#include "x11_client.h"

namespace xtest {

// Writes a captured picture as an 8-bit RGB PNG file; false if the file cannot be written.
bool writePng(const Image& image, const std::string& path);

}  // namespace xtest
