#include "keyboard.h"

#include "keyboard_poll.h"
#include "platform/keys.h"

TInputStates TKeyboard::read() { return heldKeyStates(Assigns, platform::keyIsDown); }
