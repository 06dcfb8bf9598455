/*
 * Turns an I/O error code into its message while the exception is built, and gives one text for
 * any standard exception.
 */
#include "platform/process/exceptions.h"

#include <new>

namespace platform {

EInOutError::EInOutError(int code) : Exception(messageFor(code)), ErrorCode(code) {}

std::string EInOutError::messageFor(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        // Other codes keep their number: 32 gives "I/O error 32".
        default: return "I/O error " + std::to_string(code);
    }
}

std::string messageOf(const std::exception& error) {
    // Tested by type, since the library's own what() text for it is implementation-defined.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "Out of memory";
    return error.what();
}

}  // namespace platform
