#include "texture/bitmap_reader.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

#include "platform/forms/dialogs.h"
#include "platform/process/binary_file.h"
#include "platform/process/exceptions.h"

namespace {

// The 14-byte file header and the 40-byte info header; the pixels are always taken from after them.
constexpr std::size_t kFileHeaderSize = 14, kInfoHeaderSize = 40;
constexpr std::int64_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint16_t kSignature = 0x4D42;  // "BM", little-endian

std::int32_t int32At(const std::uint8_t* bytes) {
    std::uint32_t value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// width x height as a 32-bit product that wraps like the machine's.
std::int32_t wrappingProduct(std::int32_t width, std::int32_t height) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(width) * height));
}

// The pixel bytes that the colour exchange (count triples) and the upload touch. The upload takes
// only positive sides, as rows of width x 3 bytes padded to the unpack alignment of 4.
std::uint64_t imageBytes(std::int32_t width, std::int32_t height, std::int32_t count) {
    std::uint64_t exchanged = count > 0 ? static_cast<std::uint64_t>(count) * 3 : 0;
    std::uint64_t uploaded = 0;
    if (width > 0 && height > 0)
        uploaded = ((static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3}) * static_cast<std::uint64_t>(height);
    return std::max(exchanged, uploaded);  // both below 2^64: each side is below 2^31
}

std::unique_ptr<std::uint8_t[]> invalidBitmap() {
    platform::ShowPlainMessageBox("Invalid Bitmap", "Error");
    return nullptr;
}

}  // namespace

std::unique_ptr<std::uint8_t[]> readBitmap(const std::string& path, std::int32_t& width, std::int32_t& height) {
    platform::BinaryFile file(path);  // closed on every way out
    std::int64_t size = file.size();
    // Both headers are read before the signature is looked at, so any file shorter than 54 bytes
    // fails as a read beyond its end.
    std::uint8_t fileHeader[kFileHeaderSize], infoHeader[kInfoHeaderSize];
    file.read(fileHeader, sizeof fileHeader);
    file.read(infoHeader, sizeof infoHeader);
    if ((fileHeader[0] | fileHeader[1] << 8) != kSignature) return invalidBitmap();

    // The size is taken as a 32-bit count; a larger file would wrap it and is refused instead.
    if (size > std::numeric_limits<std::int32_t>::max()) return invalidBitmap();
    std::int32_t w = int32At(infoHeader + 4), h = int32At(infoHeader + 8);
    std::int32_t count = wrappingProduct(w, h);
    // The size was taken before the headers were read; a file that has shrunk since has no more.
    auto available = static_cast<std::uint64_t>(std::max<std::int64_t>(size - kPixelOffset, 0));
    std::uint64_t needed = imageBytes(w, h, count);
    if (needed > available) return invalidBitmap();

    // Only the bytes the image needs are read: whatever follows them was never uploaded.
    auto n = static_cast<std::size_t>(needed);
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[n]);
    if (!pixels) throw platform::EOutOfMemory();
    file.read(pixels.get(), n);
    // Blue, green, red to red, green, blue, as unbroken triples from the start: rows padded to
    // 4 bytes drift out of step from the second row on, as they always have.
    for (std::size_t i = 0; count > 0 && i < static_cast<std::size_t>(count); ++i)
        std::swap(pixels[3 * i], pixels[3 * i + 2]);
    width = w;
    height = h;
    return pixels;
}
