#pragma once
#include <exception>
#include <string>
// The run time's errors. The program raises none of its own: file I/O and memory failures surface
// as these, and the form library shows those that leave a handler in its error box (forms/errors.h).
namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A failed file operation; ErrorCode is the system's error code translated to the classic DOS/Windows
// numbering the messages are chosen by.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    const int ErrorCode;

    static std::string messageFor(int code);
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

// The message of any error: its own, and "Out of memory" for a failed allocation.
std::string messageOf(const std::exception& error);

}  // namespace platform
