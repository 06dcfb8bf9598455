#pragma once
#include <cstdint>
#include <memory>
#include <string>
// The bitmap reader behind TTexture::load; only load uses it in the program (tests and the fuzz
// target call it directly).

// Reads the bitmap file at `path`: the pixel bytes after the 54 header bytes that the image needs
// (the first width x height triples, and the upload's rows padded to 4 bytes when both sides are
// positive; nothing after them), with those triples turned from blue, green, red into red, green,
// blue. Only a plain file is read (see platform::BinaryFile). Returns no buffer after
// showing "Invalid Bitmap" when the file is not a bitmap or its header asks for more pixel bytes
// than it holds; width and height are written only when a buffer is returned. File failures raise
// platform::EInOutError, a buffer that cannot be had platform::EOutOfMemory.
std::unique_ptr<std::uint8_t[]> readBitmap(const std::string& path, std::int32_t& width, std::int32_t& height);
