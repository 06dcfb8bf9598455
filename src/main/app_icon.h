#pragma once
#include <cstdint>
#include <vector>

// The application's icon: a small glazed teapot on a transparent ground, drawn at any size.
// Pixels are 0xAARRGGBB, rows top to bottom.
std::vector<std::uint32_t> drawAppIcon(int size);
