// libFuzzer target for the bitmap reader: each input is written to a file and read back as a
// bitmap. A buffer that comes back must hold every byte the upload would read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/dialogs.h"
#include "platform/process/exceptions.h"
#include "texture/bitmap_reader.h"

namespace {

std::string inputPath;

void removeInputFile() { ::unlink(inputPath.c_str()); }

void writeInput(const std::uint8_t* data, std::size_t size) {
    int fd = ::open(inputPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) std::abort();
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written <= 0) std::abort();
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The "Invalid Bitmap" box must never wait: the fuzzer starts no window system, so no box can
    // open, and one that opened regardless would be dismissed at once.
    platform::SetMessageBoxOpenedHook([](const platform::MessageBoxInfo&) { platform::DismissTopMessageBox(); });

    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/fuzz_read_bitmap-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    inputPath = pattern;
    std::atexit(removeInputFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    std::int32_t width = 0, height = 0;
    try {
        std::unique_ptr<std::uint8_t[]> pixels = readBitmap(inputPath, width, height);
        if (pixels && width > 0 && height > 0) {
            // The last byte the upload reads: the end of the top row, rows padded to 4 bytes.
            std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
            std::size_t last = rowBytes * (static_cast<std::size_t>(height) - 1) + static_cast<std::size_t>(width) * 3 - 1;
            volatile std::uint8_t touched = pixels[last];
            (void)touched;
        }
    } catch (const platform::Exception&) {
        // I/O errors and "Out of memory" are the reader's answers too.
    }
    return 0;
}
