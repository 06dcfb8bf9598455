#pragma once
#include <string>

#include "platform/process/exceptions.h"

// The error box's side of the platform's errors; the errors themselves are the run time's
// (process/exceptions.h). Those that leave a handler reach the error box through the handler guards.
namespace platform {

// The error box's text: the message with a "." appended when its last character sorts after ".".
std::string errorBoxText(const std::string& message);

}  // namespace platform
