#include "keyboard.h"

#include "keyboard_poll.h"
#include "platform/devices/keys.h"

TInputStates TKeyboard::read() {
    // One look at the whole keyboard serves every binding of this poll.
    const platform::KeyboardState keys = platform::KeyboardState::now();
    return heldKeyStates(Assigns, [&keys](int code) { return keys.isDown(code); });
}
