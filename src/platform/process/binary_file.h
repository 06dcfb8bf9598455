#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
// Block access to an existing file, counted in bytes: open for reading only, size query, exact reads.
// Every failure raises EInOutError with the classic DOS/Windows code (see exceptions.h); the file is
// closed when the object goes, on every path.
namespace platform {

class BinaryFile {
public:
    // Opens the existing file at `path` (relative paths resolve against the working directory). Only
    // a plain file opens: a folder, FIFO, device or socket is refused at once with code 5.
    explicit BinaryFile(const std::string& path);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // The file's size in bytes.
    std::int64_t size() const;

    // Reads exactly `count` bytes into `into`; a file that ends first raises code 100.
    void read(void* into, std::size_t count);

private:
    int fd_ = -1;
};

}  // namespace platform
