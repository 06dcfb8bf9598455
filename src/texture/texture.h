#pragma once
#include <cstdint>
#include <string>
// One OpenGL texture object loaded from a 24-bit bitmap file, switched on and off around drawing.
class TTexture {
public:
    // The OpenGL texture name; 0 until a load has made one.
    std::uint32_t id = 0;

    // Reads the bitmap at `path` and uploads it with all its mipmap levels, leaving the new texture
    // bound. Without a current OpenGL context the file is still read and no texture is made. File
    // failures leave as platform::EInOutError, a missing buffer as platform::EOutOfMemory, both
    // before any OpenGL call. A file that is not a usable bitmap shows "Invalid Bitmap" and leaves
    // the object without a texture name. Each of these failures also prints one line on stderr
    // naming the file and the message.
    void load(const std::string& path);

    // Turns 2-D texturing on and binds this texture.
    void enable();

    // Turns 2-D texturing off; the binding stays.
    void disable();
};
