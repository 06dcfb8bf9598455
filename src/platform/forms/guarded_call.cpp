/*
 * Turns an error caught by callGuarded into a modal error box.
 */
#include "platform/forms/guarded_call.h"

#include "platform/forms/dialogs.h"

namespace platform::detail {

void showHandlerError(const std::exception& error) { ShowErrorBox(errorBoxText(messageOf(error))); }

}  // namespace platform::detail
