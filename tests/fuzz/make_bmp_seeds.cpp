// make_bmp_seeds <folder>: writes a seed corpus for fuzz_read_bitmap with the tests' own bitmap
// writer: good bitmaps of several shapes, and files near each of the reader's refusals.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/bmp_writer.h"

namespace {

using testsupport::Bgr;
using testsupport::bmp24;
using testsupport::bmpFile;
using Bytes = std::vector<std::uint8_t>;

Bgr gradient(int x, int y) {
    return Bgr{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), static_cast<std::uint8_t>(x ^ y)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_bmp_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    Bytes good = bmp24(4, 4, gradient);
    Bytes trailing = good;
    trailing.insert(trailing.end(), 32, 0xEE);
    Bytes otherDepth = good;
    otherDepth[28] = 8;  // 8 bits per pixel, still read as 24
    otherDepth[10] = 0x36;
    otherDepth[11] = 0x04;  // pixels claimed at offset 1078
    Bytes notBitmap = good;
    notBitmap[0] = 'M';
    notBitmap[1] = 'B';

    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"4x4.bmp", good},
        {"16x8.bmp", bmp24(16, 8, gradient)},
        {"3x5-padded-rows.bmp", bmp24(3, 5, gradient)},
        {"1x1.bmp", bmp24(1, 1, gradient)},
        {"4x-4-top-down.bmp", bmp24(4, -4, gradient)},
        {"-2x-2.bmp", bmpFile(-2, -2, Bytes(12, 0x5A))},
        {"trailing-bytes.bmp", trailing},
        {"other-depth.bmp", otherDepth},
        {"not-bm.bmp", notBitmap},
        {"header-only-1x1.bmp", bmpFile(1, 1, {})},
        {"short-53.bmp", Bytes(good.begin(), good.begin() + 53)},
    };
    for (const auto& [name, bytes] : seeds) testsupport::writeFile((folder / name).string(), bytes);
    std::cout << seeds.size() << " seeds in " << folder.string() << "\n";
    return 0;
}
