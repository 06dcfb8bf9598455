#pragma once
#include <exception>
#include <string>
// The platform's errors. The program raises none of its own: file I/O and memory failures surface
// as these and reach the error box through the handler guards.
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

// The message of any error that leaves a handler, as the error box shows it.
std::string messageOf(const std::exception& error);

// The error box's text: the message with a "." appended when its last character sorts after ".".
std::string errorBoxText(const std::string& message);

}  // namespace platform
