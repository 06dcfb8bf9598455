/*
 * Builds uncompressed 24-bit bitmaps in memory and writes byte vectors to disk. Pixel rows and
 * headers are made separately: bmpFile never compares its width and height with the bytes it is
 * given, while bmp24 feeds it rows of the matching size. Headers go out byte by byte through put16
 * and put32, so neither the machine's byte order nor struct padding affects the result.
 */
#include "support/bmp_writer.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Low byte first; the casts drop everything above bit 15, so 0x12345 is written as 45 23.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> bmpPixels(std::int32_t width, std::int32_t height,
                                    const std::function<Bgr(int x, int y)>& pixel) {
    const int rows = std::abs(height);
    // Rounds the row up to a multiple of 4: width 5 gives 15 + 3 = 18, and clearing the two low
    // bits leaves 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rowBytes * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const std::size_t rowStart = bytes.size();
        for (int x = 0; x < width; ++x) {
            Bgr c = pixel(x, y);
            bytes.insert(bytes.end(), {c.b, c.g, c.r});
        }
        bytes.resize(rowStart + rowBytes, 0);
    }
    return bytes;
}

std::vector<std::uint8_t> bmpFile(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& pixelBytes) {
    const auto pixelSize = static_cast<std::uint32_t>(pixelBytes.size());
    std::vector<std::uint8_t> out;
    out.reserve(54 + pixelBytes.size());
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + pixelSize);  // file size
    put32(out, 0);               // reserved
    put32(out, 54);              // offset of the pixels
    // Info header.
    put32(out, 40);  // its own size
    put32(out, static_cast<std::uint32_t>(width));
    // A negative height keeps its two's complement bits: -2 is stored as FE FF FF FF.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, pixelSize);
    put32(out, 2835);  // 72 dpi, both ways
    put32(out, 2835);
    put32(out, 0);  // colours used
    put32(out, 0);  // colours important
    out.insert(out.end(), pixelBytes.begin(), pixelBytes.end());
    return out;
}

std::vector<std::uint8_t> bmp24(std::int32_t width, std::int32_t height, const std::function<Bgr(int x, int y)>& pixel) {
    return bmpFile(width, height, bmpPixels(width, height, pixel));
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure on the last bytes also reaches the
    // check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
