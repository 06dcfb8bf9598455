#include "platform/process/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/process/exceptions.h"

namespace platform {

namespace {

// The system's errno translated to the DOS/Windows codes the I/O error messages are chosen by:
//   ENOENT                       2 file not found (3 when the folder that should hold it is missing)
//   ENOTDIR, ENAMETOOLONG, ELOOP 3 invalid filename: the path cannot be followed to a folder
//   EMFILE, ENFILE               4 too many open files
//   EACCES, EPERM, EROFS, EISDIR 5 access denied (also anything that is not a plain file)
//   EBADF                        6 invalid handle
//   ENOMEM                       8 not enough memory
//   EIO                          30 read fault
//   EBUSY, ETXTBSY               32 sharing violation
//   EAGAIN                       33 lock violation (a mandatory lock held by another program)
//   EINVAL, EOVERFLOW, EFBIG     87 invalid parameter
//   anything else                31 general failure
int codeFor(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return 5;
        case EBADF: return 6;
        case ENOMEM: return 8;
        case EIO: return 30;
        case EBUSY:
        case ETXTBSY: return 32;
        case EAGAIN: return 33;
        case EINVAL:
        case EOVERFLOW:
        case EFBIG: return 87;
        default: return 31;
    }
}

bool folderExists(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file is "file not found" only when the folder that should hold it exists.
int openErrorCode(int error, const std::string& path) {
    if (error != ENOENT) return codeFor(error);
    if (path.empty()) return 3;
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return 2;  // in the working directory
    return folderExists(slash == 0 ? "/" : path.substr(0, slash)) ? 2 : 3;
}

[[noreturn]] void fail(int code) { throw EInOutError(code); }

}  // namespace

BinaryFile::BinaryFile(const std::string& path) {
    // Only plain files are read. A FIFO, device, socket or folder is refused as access denied before
    // it is opened, so that opening one cannot block or act on a device; a path that cannot be
    // looked up is left to the open, which reports why.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) fail(codeFor(EACCES));

    // Read access only, so read-only files open. Non-blocking only for the open itself, so that a
    // FIFO put in the file's place since the look-up cannot hang it; reads block as usual.
    do fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail(openErrorCode(errno, path));

    // The open file itself is checked again: the path may name something else by now.
    int error = 0;
    if (::fstat(fd_, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EACCES;
    else if (int flags = ::fcntl(fd_, F_GETFL); flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0)
        error = errno;
    if (error != 0) {
        ::close(fd_);
        fd_ = -1;
        fail(codeFor(error));
    }
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::int64_t BinaryFile::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail(codeFor(errno));
    return static_cast<std::int64_t>(info.st_size);
}

void BinaryFile::read(void* into, std::size_t count) {
    auto* at = static_cast<unsigned char*>(into);
    // One system read may return less than asked (Linux caps each at just under 2 GiB); go on until
    // every byte is in or the file ends.
    while (count > 0) {
        ssize_t got = ::read(fd_, at, std::min<std::size_t>(count, SSIZE_MAX));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(codeFor(errno));
        }
        if (got == 0) fail(100);  // read beyond end of file
        at += got;
        count -= static_cast<std::size_t>(got);
    }
}

}  // namespace platform
