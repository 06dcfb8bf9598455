#include "texture/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <exception>
#include <memory>
#include <type_traits>

#include "platform/opengl/gl_context.h"
#include "platform/process/console.h"
#include "platform/process/exceptions.h"
#include "texture/bitmap_reader.h"

static_assert(std::is_same_v<GLuint, std::uint32_t>, "TTexture::id holds an OpenGL texture name");

namespace {

// One line on stderr for each file that cannot be used, so that a player or a script can tell which
// one it is; the boxes say only what went wrong.
void reportFailure(const std::string& path, const std::string& message) {
    platform::printLine(path + ": " + message);
}

}  // namespace

// Wrapping (repeat) and the unpack alignment (4, the bitmap's own row layout) stay at OpenGL's
// defaults, which the drawing code relies on; so does the texture environment, which the game sets
// once for its context.
void TTexture::load(const std::string& path) {
    std::int32_t width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> buffer;
    try {
        buffer = readBitmap(path, width, height);
    } catch (const std::exception& error) {
        reportFailure(path, platform::messageOf(error));
        throw;
    }
    if (!buffer) {  // "Invalid Bitmap" was shown: no image and no texture name
        reportFailure(path, "Invalid Bitmap");
        return;
    }
    if (!platform::currentContext()) return;  // no OpenGL: nothing to upload to, and GLU needs a context
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // Scales sides that are not powers of two and builds every level; a size it refuses (a side
    // below 1) leaves the texture without an image. The result is not examined.
    // Stored as RGBA8: the builder scales and filters the RGB bytes whatever the texture stores, and
    // Mesa's software renderer keeps no 3-byte format (3 components become RGBX, an alpha of 1), so
    // each level holds the same red, green and blue with the alpha of 1 an RGB texture reads as.
    // Every texel sampled is the same; only the renderer's fragment code for it is shorter. (Where
    // the texel replaces the colour, it now gives the fragment its alpha too: 1, as the colour's
    // own is, and nothing blends or tests alpha.)
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer.get());
}

void TTexture::enable() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}

void TTexture::disable() { glDisable(GL_TEXTURE_2D); }
