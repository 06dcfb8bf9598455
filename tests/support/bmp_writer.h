#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
// Bitmap files made by the tests' own code: the standard 14-byte file header and 40-byte info
// header (little-endian), then the pixel bytes at offset 54.
namespace testsupport {

struct Bgr {
    std::uint8_t b, g, r;
};

// Pixel rows of a 24-bit bitmap, bottom row first, each padded with zeros to a multiple of 4 bytes;
// `pixel(x, y)` gives each colour, y counting from the first row written. A negative height writes
// |height| rows.
std::vector<std::uint8_t> bmpPixels(std::int32_t width, std::int32_t height,
                                    const std::function<Bgr(int x, int y)>& pixel);

// A bitmap file: headers of an uncompressed 24-bit bitmap of width x height without a colour table,
// followed by `pixelBytes` as they are.
std::vector<std::uint8_t> bmpFile(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& pixelBytes);

// bmpFile of bmpPixels.
std::vector<std::uint8_t> bmp24(std::int32_t width, std::int32_t height, const std::function<Bgr(int x, int y)>& pixel);

// Writes `bytes` to a new or emptied file at `path`; throws std::runtime_error when it cannot.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport
