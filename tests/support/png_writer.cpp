/*
 * Encodes a picture as a PNG in memory, then writes it out in one go. The pixels are unpacked into
 * filtered rows, compressed with zlib into a single data chunk, and framed by the header and end
 * chunks. Every chunk goes through one helper that adds the length and checksum.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace xtest {

namespace {

// Appends the value high byte first, as PNG wants it: 1024 gives 00 00 04 00.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the checksum covers the four type letters and the data,
// so both are joined in one buffer first.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
    // Each row: filter type 0, then R, G, B.
    std::vector<unsigned char> raw;
    // One filter byte a row plus three a pixel: 2 by 3 pixels take 3 * (1 + 6) = 21 bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * image.width));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.at(x, y);
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    // The worst-case size, so the output buffer cannot be too small. compress2 then overwrites it
    // with the size really used, to which the buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    // No data, yet still 12 bytes: a zero length, the type and the checksum.
    chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that did not open leaves the stream failed, the write does nothing, and this gives
    // false.
    return static_cast<bool>(file);
}

}  // namespace xtest
