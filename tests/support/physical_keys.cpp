/*
 * Finds keys by their XKB names, presses them through XTEST, and changes the layout and locks. A
 * PhysicalKey looks its key code up once, at construction, so a remap made later changes the
 * symbol it gives but not the key it presses. Layout and symbol changes run as shell commands over
 * connections of their own; presses and locks go over the caller's Display and end with XSync, so
 * the server has handled them on return.
 */
#include "physical_keys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace xtest {

int keycodeNamed(Display* display, const std::string& name) {
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) return 0;
    XkbGetNames(display, XkbKeyNamesMask, keyboard);
    int found = 0;
    // XKB names are four bytes, zero-padded and unterminated when full, so the comparison stops
    // there: "UP" matches its padded entry, and "AD02" never reads on into the next key's name.
    if (keyboard->names && keyboard->names->keys)
        for (int key = keyboard->min_key_code; key <= keyboard->max_key_code && !found; ++key)
            if (std::strncmp(keyboard->names->keys[key].name, name.c_str(), XkbKeyNameLength) == 0) found = key;
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

namespace {
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
}  // namespace

bool setKeyboardLayout(const std::string& display, const std::string& arguments) {
    return run("setxkbmap -display " + display + " " + arguments);
}

bool remapKeys(const std::string& display, const std::string& expression) {
    return run("xmodmap -display " + display + " -e '" + expression + "'");
}

void lockGroup(Display* display, int group) {
    XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(display, 0);
}

void setNumLock(Display* display, bool on) {
    // The modifier that carries NumLock depends on the key map. Only its bit is changed, so
    // CapsLock keeps its state; with no such modifier the mask is 0 and nothing changes.
    const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbLockModifiers(display, XkbUseCoreKbd, numLock, on ? numLock : 0);
    XSync(display, 0);
}

PhysicalKey::PhysicalKey(Display* display, const std::string& name)
    : display_(display), keycode_(keycodeNamed(display, name)) {}

void PhysicalKey::press() {
    // A name that was not found, or a key already down, sends nothing, so each press that is sent
    // has one release.
    if (!keycode_ || down_) return;
    XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode_), 1, 0);
    XSync(display_, 0);
    down_ = true;
}

void PhysicalKey::release() {
    if (!down_) return;
    XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode_), 0, 0);
    XSync(display_, 0);
    down_ = false;
}

}  // namespace xtest
