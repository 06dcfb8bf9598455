#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 0xAARRGGBB pixels, rows top to bottom, as an 8-bit PNG file: RGBA when `withAlpha`, else
// RGB. False if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              bool withAlpha);
