#pragma once
#include <exception>

#include "platform/forms/errors.h"

// The form library's guard around every event handler it calls: an error that leaves the handler is
// shown in the error box and the handler is not resumed.
namespace platform::detail {

// Shows an error that left an event handler in the error box, under the application title.
void showHandlerError(const std::exception& error);

template <class F>
void callGuarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showHandlerError(error);
    } catch (...) {
        showHandlerError(Exception("Unknown error"));
    }
}

}  // namespace platform::detail
