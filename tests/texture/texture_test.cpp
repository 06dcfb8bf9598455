// TTexture loading bitmap files written by the test into a real Mesa context: what reaches the
// texture, the errors and messages of files it cannot use, and enable/disable.
#include "texture/texture.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "address_space_limit.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/process/exceptions.h"
#include "support/bmp_writer.h"
#include "support/gl_test.h"
#include "temp_folder.h"

namespace {

using testsupport::Bgr;
using testsupport::bmp24;
using testsupport::bmpFile;
using Bytes = std::vector<std::uint8_t>;

GLint texParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint levelParameter(int level, GLenum name) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLuint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

// The RGB texels of one level of the bound texture, rows packed without padding.
Bytes texels(int level = 0) {
    Bytes out(static_cast<std::size_t>(levelParameter(level, GL_TEXTURE_WIDTH)) *
              static_cast<std::size_t>(levelParameter(level, GL_TEXTURE_HEIGHT)) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
}

// A pattern whose three channels differ in every pixel of a 256 x 256 image.
Bgr pattern(int x, int y) {
    return Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 7 + y * 13)};
}

// `pattern` as the upload should hold it: red, green, blue, bottom row first.
Bytes patternTexels(int width, int height) {
    Bytes out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Bgr c = pattern(x, y);
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    return out;
}

void expectLevelSize(int level, int width, int height) {
    EXPECT_EQ(levelParameter(level, GL_TEXTURE_WIDTH), width) << "level " << level;
    EXPECT_EQ(levelParameter(level, GL_TEXTURE_HEIGHT), height) << "level " << level;
}

Bytes sequence(int count) {
    Bytes out;
    for (int i = 1; i <= count; ++i) out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

Bytes withPatch(Bytes bytes, std::size_t offset, const Bytes& patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

Bytes little32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

enum class Expect {
    image,          // a texture name with its filters and an image
    noImage,        // a texture name with its filters, the mipmap builder refused the size
    ioError,        // EInOutError, before any OpenGL call
    invalidBitmap,  // the "Invalid Bitmap" box, no texture name
};

struct ReaderCase {
    std::string name;
    // Makes the file in `folder`; returns the path to load.
    std::function<std::string(const TempFolder& folder)> make;
    Expect expect;
    int errorCode = 0;
    std::string message = {};
    // For Expect::image: checks the bound texture.
    std::function<void()> checkImage = {};
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

std::function<std::string(const TempFolder&)> file(Bytes bytes) {
    return [bytes](const TempFolder& folder) { return folder.write("test.bmp", bytes); };
}

const Bytes kPattern4x4 = bmp24(4, 4, pattern);

const std::vector<ReaderCase> kReaderCases = {
    {"Pattern256x256", file(bmp24(256, 256, pattern)), Expect::image, 0, "",
     [] {
         expectLevelSize(0, 256, 256);
         EXPECT_EQ(texels(0), patternTexels(256, 256));
         expectLevelSize(8, 1, 1);
     }},
    {"Sides100x60ScaledToPowersOfTwo", file(bmp24(100, 60, [](int, int) { return Bgr{10, 20, 30}; })), Expect::image,
     0, "",
     [] {
         // GLU rounds each side to its nearest power of two: 100 to 128, 60 to 64.
         expectLevelSize(0, 128, 64);
         expectLevelSize(6, 2, 1);
         expectLevelSize(7, 1, 1);
         expectLevelSize(8, 0, 0);
         Bytes uniform;
         for (int i = 0; i < 128 * 64; ++i) uniform.insert(uniform.end(), {30, 20, 10});
         EXPECT_EQ(texels(0), uniform);
         EXPECT_EQ(texels(7), (Bytes{30, 20, 10}));
     }},
    {"Width2RowsPaddedTo4Bytes", file(bmpFile(2, 2, sequence(16))), Expect::image, 0, "",
     [] {
         // The exchange walks unbroken triples (bytes 1-3, 4-6, 7-9, 10-12); the upload takes the
         // second row from byte 9 on, so its pixels are out of step with the exchanged triples.
         expectLevelSize(0, 2, 2);
         EXPECT_EQ(texels(0), (Bytes{3, 2, 1, 6, 5, 4, /* row 2 */ 7, 12, 11, 10, 13, 14}));
     }},
    {"BytesAfterImageIgnored",
     [](const TempFolder& folder) {
         Bytes bytes = kPattern4x4;
         bytes.insert(bytes.end(), 100, 0xEE);
         return folder.write("trailing.bmp", bytes);
     },
     Expect::image, 0, "",
     [] {
         expectLevelSize(0, 4, 4);
         EXPECT_EQ(texels(0), patternTexels(4, 4));
     }},
    {"LargeFileSmallImage",
     // 2^31 - 1 bytes, nearly all a hole after the image: the image loads as if the file ended there.
     [](const TempFolder& folder) { return folder.writeSparse("large.bmp", kPattern4x4, INT32_MAX); },
     Expect::image, 0, "",
     [] {
         expectLevelSize(0, 4, 4);
         EXPECT_EQ(texels(0), patternTexels(4, 4));
     }},
    {"OtherHeaderFieldsIgnored",
     // Stored file size, pixel offset, info header size, bit depth and compression all claim
     // something else; the pixels are still read as 24-bit from offset 54.
     file(withPatch(withPatch(withPatch(withPatch(kPattern4x4, 2, little32(7)), 10, little32(1078)), 14,
                              little32(124)),
                    28, {8, 0, 1, 0, 0, 0})),
     Expect::image, 0, "",
     [] {
         expectLevelSize(0, 4, 4);
         EXPECT_EQ(texels(0), patternTexels(4, 4));
     }},
    {"NegativeHeight", file(bmp24(4, -4, pattern)), Expect::noImage},
    {"BothSidesNegative", file(bmpFile(-2, -2, sequence(12))), Expect::noImage},
    {"WrappedCountNotPositive", file(bmpFile(INT32_MIN, -1, {})), Expect::noImage},

    {"Empty", file({}), Expect::ioError, 100, "Read beyond end of file"},
    {"Only53BytesStartingBM", file(Bytes(kPattern4x4.begin(), kPattern4x4.begin() + 53)), Expect::ioError, 100,
     "Read beyond end of file"},
    // Both headers are read before the signature is looked at.
    {"Only53BytesNotBM", file(Bytes(53, 'x')), Expect::ioError, 100, "Read beyond end of file"},
    {"MissingFile", [](const TempFolder& folder) { return folder.file("wall.bmp"); }, Expect::ioError, 2,
     "File not found"},
    {"MissingFolder", [](const TempFolder& folder) { return folder.file("textures/wall.bmp"); }, Expect::ioError, 3,
     "Invalid filename"},
    {"FileUsedAsFolder",
     [](const TempFolder& folder) { return folder.write("textures", kPattern4x4) + "/wall.bmp"; }, Expect::ioError,
     3, "Invalid filename"},
    {"Folder",
     [](const TempFolder& folder) {
         std::filesystem::create_directory(folder.file("wall.bmp"));
         return folder.file("wall.bmp");
     },
     Expect::ioError, 5, "File access denied"},
    {"Fifo",
     [](const TempFolder& folder) {
         if (::mkfifo(folder.file("wall.bmp").c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
         return folder.file("wall.bmp");
     },
     Expect::ioError, 5, "File access denied"},
    {"Device", [](const TempFolder&) { return std::string("/dev/null"); }, Expect::ioError, 5, "File access denied"},

    {"SignatureBytesSwapped", file(withPatch(kPattern4x4, 0, {'M', 'B'})), Expect::invalidBitmap},
    {"Exactly54BytesClaiming1x1", file(bmpFile(1, 1, {})), Expect::invalidBitmap},
    {"OneByteShortOf4x4", file(Bytes(kPattern4x4.begin(), kPattern4x4.end() - 1)), Expect::invalidBitmap},
    // 12 bytes would do for the exchange, the upload's padded rows need 16.
    {"PaddedRowsShort", file(bmpFile(2, 2, sequence(15))), Expect::invalidBitmap},
    {"BothSidesNegativeShort", file(bmpFile(-2, -2, sequence(11))), Expect::invalidBitmap},
    // 65536 x 65537 wraps to a count of 65536, whose exchange the file holds; the upload needs 12 GiB.
    {"WrappedCountSmallImageHuge", file(bmpFile(65536, 65537, Bytes(65536 * 3))), Expect::invalidBitmap},
    {"LargestSides", file(bmpFile(INT32_MAX, INT32_MAX, Bytes(16))), Expect::invalidBitmap},
    {"Over2GiB",
     [](const TempFolder& folder) { return folder.writeSparse("big.bmp", bmpFile(1, 1, {}), std::int64_t{1} << 31); },
     Expect::invalidBitmap},
    // Its size taken as 32 bits would be 60: room for the 1 x 1 image it claims.
    {"Over4GiBWrappingToFit",
     [](const TempFolder& folder) {
         return folder.writeSparse("huge.bmp", bmpFile(1, 1, {}), (std::int64_t{1} << 32) + 60);
     },
     Expect::invalidBitmap},
};

class TextureTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        platform::SetMessageBoxOpenedHook([this](const platform::MessageBoxInfo& info) {
            boxes.push_back(info);
            platform::DismissTopMessageBox();
        });
    }
    void TearDown() override { platform::SetMessageBoxOpenedHook({}); }

    TempFolder folder;
    std::vector<platform::MessageBoxInfo> boxes;
};

class TextureReaderCases : public TextureTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(TextureReaderCases, Load) {
    const ReaderCase& c = GetParam();
    std::string path = c.make(folder);
    // Something else is bound beforehand, so that a load that makes no texture shows.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    TTexture texture;
    switch (c.expect) {
        case Expect::image:
        case Expect::noImage:
            ::testing::internal::CaptureStderr();
            texture.load(path);
            EXPECT_EQ(::testing::internal::GetCapturedStderr().find("quorrin:"), std::string::npos);
            EXPECT_TRUE(boxes.empty());
            ASSERT_NE(texture.id, 0u);
            EXPECT_NE(texture.id, other);
            EXPECT_EQ(boundTexture(), texture.id);
            EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
            EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
            // Left at OpenGL's defaults, which the drawing relies on.
            EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
            EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
            {
                GLint alignment = 0, environment = 0;
                glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
                glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
                EXPECT_EQ(alignment, 4);
                EXPECT_EQ(environment, GL_MODULATE);
            }
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
            if (c.expect == Expect::image)
                c.checkImage();
            else
                expectLevelSize(0, 0, 0);
            break;
        case Expect::ioError:
            ::testing::internal::CaptureStderr();
            try {
                texture.load(path);
                ADD_FAILURE() << "no I/O error";
            } catch (const platform::EInOutError& error) {
                EXPECT_EQ(error.ErrorCode, c.errorCode);
                EXPECT_EQ(error.Message(), c.message);
                EXPECT_EQ(platform::errorBoxText(error.Message()), c.message + ".");
            }
            // One line on stderr names the file and the message.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quorrin: " + path + ": " + c.message + "\n");
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(texture.id, 0u);
            EXPECT_EQ(boundTexture(), other);
            break;
        case Expect::invalidBitmap:
            ::testing::internal::CaptureStderr();
            texture.load(path);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quorrin: " + path + ": Invalid Bitmap\n");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Invalid Bitmap");
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_FALSE(boxes[0].stopIcon);
            EXPECT_FALSE(boxes[0].owned);
            EXPECT_EQ(texture.id, 0u);
            EXPECT_EQ(boundTexture(), other);
            // Without a name of its own, enable binds the default texture.
            texture.enable();
            EXPECT_EQ(boundTexture(), 0u);
            texture.disable();
            break;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &other);
}

INSTANTIATE_TEST_SUITE_P(Files, TextureReaderCases, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST_F(TextureTest, TwoLoadsOfOneFileGiveTwoTexturesWithTheImage) {
    std::string path = folder.write("tea.bmp", kPattern4x4);
    TTexture first, second;
    first.load(path);
    second.load(path);
    ASSERT_NE(first.id, 0u);
    ASSERT_NE(second.id, 0u);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(boundTexture(), second.id);
    for (const TTexture* texture : {&first, &second}) {
        glBindTexture(GL_TEXTURE_2D, texture->id);
        EXPECT_EQ(texels(0), patternTexels(4, 4));
    }
}

TEST_F(TextureTest, DisableKeepsTheBindingAndEnableBindsItsOwn) {
    std::string path = folder.write("wall.bmp", kPattern4x4);
    TTexture floor, skin;
    floor.load(path);
    skin.load(path);

    floor.enable();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), floor.id);
    floor.disable();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), floor.id);

    skin.enable();
    EXPECT_EQ(boundTexture(), skin.id);
    floor.disable();  // any TTexture's disable does the same
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), skin.id);
}

// A pixel buffer that cannot be had: the reader raises "Out of memory" instead of crashing, load
// lets it through with no texture name and names the file on stderr. It fails before any OpenGL
// call, so a forked child with an address-space limit can try it.
TEST_F(TextureTest, BufferThatCannotBeHadNamesTheFileOnStderr) {
#ifdef QUORRIN_TEST_SANITIZED
    GTEST_SKIP() << "AddressSanitizer reserves the address space an address-space limit would need";
#else
    // A 16384 x 16384 image: 768 MiB of pixel bytes, nearly all of them a hole in the file.
    std::string path =
        folder.writeSparse("big.bmp", bmpFile(16384, 16384, Bytes(4, 7)), std::int64_t{16384} * 16384 * 3 + 54);
    std::string errors = folder.file("stderr.txt");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);
        int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0 || !limitAddressSpaceToCurrentUse()) ::_exit(1);
        TTexture texture;
        try {
            texture.load(path);
        } catch (const platform::EOutOfMemory& error) {
            ::_exit(error.Message() == "Out of memory" && texture.id == 0 ? 0 : 3);
        } catch (...) {
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no limit set, 2: no out-of-memory error, 3: wrong message or a name";
    std::ifstream in(errors);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "quorrin: " + path + ": Out of memory\n");
#endif
}

// The public BMP test suite (tests/texture/data/bmpsuite): each file loads, shows "Invalid Bitmap"
// or fails with an I/O error, and none reaches past the buffer (the sanitizer build sees to that).
TEST_F(TextureTest, PublicBmpSuiteFilesLoadOrAreRefused) {
    const std::filesystem::path suite = QUORRIN_BMPSUITE_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(suite)) << "no BMP suite at " << suite;
    int files = 0, loaded = 0, refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
        ++files;
        boxes.clear();
        TTexture texture;
        try {
            texture.load(entry.path().string());
        } catch (const platform::EInOutError& error) {
            ADD_FAILURE() << entry.path() << ": " << error.Message();
            continue;
        }
        if (texture.id != 0) {
            EXPECT_TRUE(boxes.empty()) << entry.path();
            ++loaded;
            glDeleteTextures(1, &texture.id);
        } else {
            EXPECT_EQ(boxes.size(), 1u) << entry.path();
            ++refused;
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
