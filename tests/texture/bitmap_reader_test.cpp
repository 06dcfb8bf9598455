// The bitmap reader without OpenGL: the buffer it returns, and failures that need a process of
// their own (another user, a file-handle limit, a memory limit), run in a forked child.
#include "texture/bitmap_reader.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "address_space_limit.h"
#include "platform/forms/dialogs.h"
#include "platform/process/exceptions.h"
#include "support/bmp_writer.h"
#include "temp_folder.h"

namespace {

using testsupport::bmpFile;
using Bytes = std::vector<std::uint8_t>;

// None of these files is refused as "Invalid Bitmap"; should one be, its box fails the test instead
// of waiting.
class NoBoxExpected : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetMessageBoxOpenedHook([](const platform::MessageBoxInfo& box) {
            ADD_FAILURE() << "unexpected box: " << box.text;
            platform::DismissTopMessageBox();
        });
    }
};
const auto* const noBoxExpected = ::testing::AddGlobalTestEnvironment(new NoBoxExpected);

Bytes sequence(int count) {
    Bytes out;
    for (int i = 1; i <= count; ++i) out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

struct BufferCase {
    const char* name;
    std::int32_t width, height;
    Bytes pixels;
    Bytes expected;
};

// The buffer holds the pixel bytes the image needs: the first width x height triples (when that
// product is positive) with their outer bytes exchanged, and the upload's padded rows (when both
// sides are positive). Bytes after them are not read.
TEST(BitmapReader, BufferHoldsThePixelBytesOfTheImageWithTheFirstTriplesExchanged) {
    const std::vector<BufferCase> cases = {
        {"rows padded to 4 bytes", 2, 2, sequence(16), {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 13, 14, 15, 16}},
        {"negative height", 2, -2, sequence(16), {}},
        {"both sides negative", -2, -2, sequence(14), {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"count wraps to below zero", INT32_MIN, -1, sequence(6), {}},
        {"zero width", 0, 5, sequence(3), {}},
    };
    TempFolder folder;
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.write("case.bmp", bmpFile(c.width, c.height, c.pixels));
        std::int32_t width = 12345, height = 12345;
        std::unique_ptr<std::uint8_t[]> buffer = readBitmap(path, width, height);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(Bytes(buffer.get(), buffer.get() + c.expected.size()), c.expected);
    }
}

// Runs `body` in a forked child and returns its exit status (-1 when it did not exit normally).
// Only the file access runs there: a box would be a failure (status 97), and a child that hangs is
// ended by an alarm.
int inChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(60);
        platform::SetMessageBoxOpenedHook([](const platform::MessageBoxInfo&) { ::_exit(97); });
        int status = 99;
        try {
            status = body();
        } catch (...) {
            status = 98;
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

constexpr int kSkip = 77;

// Anything but a plain file is refused at once as "File access denied", before a read could wait
// for a FIFO's writer or a device. The check runs in a child that an alarm ends should it block.
TEST(BitmapReader, FilesThatAreNotPlainAreRefusedWithoutWaiting) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    int silentWriter = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // a writer that never writes
    ASSERT_GE(silentWriter, 0);
    const std::string folderPath = folder.file("folder.bmp");
    ASSERT_EQ(::mkdir(folderPath.c_str(), 0755), 0);
    const std::string socketPath = folder.file("socket.bmp");
    int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), socketPath, folderPath}) {
        SCOPED_TRACE(path);
        int status = inChild([&] {
            ::alarm(5);
            std::int32_t width = 0, height = 0;
            try {
                readBitmap(path, width, height);
                return 2;
            } catch (const platform::EInOutError& error) {
                return error.ErrorCode == 5 && error.Message() == "File access denied" ? 0 : 10 + error.ErrorCode;
            }
        });
        EXPECT_EQ(status, 0) << "-1: blocked or crashed, 2: read as a bitmap, 1x: I/O error x, 97: a box";
    }
    ::close(listening);
    ::close(silentWriter);
}

// Root writes to read-only files regardless of their mode, so the check runs in a child that
// has become an unprivileged user: there a file of mode 0444 really cannot be opened for writing,
// and it still loads, because the reader asks for reading only.
TEST(BitmapReader, ReadOnlyFileLoads) {
    TempFolder folder;
    std::string path = folder.write("wall.bmp", bmpFile(4, 4, Bytes(48, 7)));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    int status = inChild([&] {
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return kSkip;
        }
        int writable = ::open(path.c_str(), O_RDWR);
        if (writable >= 0 || errno != EACCES) return 1;  // the fixture is not read-only here
        std::int32_t width = 0, height = 0;
        try {
            std::unique_ptr<std::uint8_t[]> buffer = readBitmap(path, width, height);
            return buffer && width == 4 && height == 4 ? 0 : 2;
        } catch (const platform::EInOutError& error) {
            return 10 + error.ErrorCode;  // 15: "File access denied"
        }
    });
    if (status == kSkip) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(status, 0) << "1: fixture writable, 2: no image, 1x: I/O error x, 97: a box";
}

// With every file handle of the process in use the open fails with code 4.
TEST(BitmapReader, NoFileHandleLeftIsTooManyOpenFiles) {
#ifdef QUORRIN_TEST_SANITIZED
    GTEST_SKIP() << "UBSan's type check of the error needs a pipe, and no file handle is left for it";
#else
    TempFolder folder;
    std::string path = folder.write("wall.bmp", bmpFile(4, 4, Bytes(48, 7)));
    int status = inChild([&] {
        int lowestFree = ::open("/dev/null", O_RDONLY);
        if (lowestFree < 0) return 1;
        ::close(lowestFree);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
        std::int32_t width = 0, height = 0;
        try {
            readBitmap(path, width, height);
            return 2;
        } catch (const platform::EInOutError& error) {
            return error.ErrorCode == 4 && error.Message() == "Too many open files" ? 0 : 10 + error.ErrorCode;
        }
    });
    EXPECT_EQ(status, 0);
#endif
}

// A pixel buffer beyond the address space left: see TextureTest.BufferThatCannotBeHadNamesTheFileOnStderr,
// which reads such a file through TTexture::load and checks the reader's "Out of memory" with the
// line on stderr.

// A file of 2^31 - 1 bytes (nearly all a hole) with the header of a 256 x 256 image loads within an
// address-space limit far below its size: only the image's bytes are read.
TEST(BitmapReader, LargeFileWithASmallImageReadsOnlyTheImage) {
#ifdef QUORRIN_TEST_SANITIZED
    GTEST_SKIP() << "AddressSanitizer reserves the address space an address-space limit would need";
#else
    TempFolder folder;
    Bytes image = testsupport::bmp24(256, 256, [](int x, int y) {
        return testsupport::Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
    });
    std::string path = folder.writeSparse("wall.bmp", image, INT32_MAX);
    int status = inChild([&] {
        if (!limitAddressSpaceToCurrentUse()) return 1;
        std::int32_t width = 0, height = 0;
        try {
            std::unique_ptr<std::uint8_t[]> buffer = readBitmap(path, width, height);
            if (!buffer || width != 256 || height != 256) return 2;
            // The last pixel of the top row, turned to red, green, blue.
            const std::uint8_t* last = buffer.get() + 256 * 256 * 3 - 3;
            return last[0] == 7 && last[1] == 255 && last[2] == 255 ? 0 : 3;
        } catch (const platform::EOutOfMemory&) {
            return 4;
        }
    });
    EXPECT_EQ(status, 0) << "1: no limit set, 2: no image, 3: wrong pixels, 4: out of memory, 97: a box";
#endif
}

}  // namespace
