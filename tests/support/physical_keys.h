#pragma once
// The keyboard of a test's own X server as a player has it: keys named by their place on the
// keyboard (XKB's key names, such as "AD02" where the US layout has W), pressed through XTEST by
// key code whatever symbol the layout gives them, and the layout itself changed as a player would.
#include <X11/Xlib.h>

#include <string>

namespace xtest {

// The key code of the key that XKB names `name` ("AD02", "RTSH", "UP"); 0 if there is none.
int keycodeNamed(Display* display, const std::string& name);

// Runs setxkbmap with `arguments` ("-layout us,fr") on `display` (such as ":3"); true on success.
bool setKeyboardLayout(const std::string& display, const std::string& arguments);
// Runs xmodmap with the expression `expression` on `display`; true on success.
bool remapKeys(const std::string& display, const std::string& expression);
// Makes group `group` (0: the first layout) the keyboard's locked group, as a layout switch does.
void lockGroup(Display* display, int group);
// Locks NumLock on or unlocks it, as pressing the key does.
void setNumLock(Display* display, bool on);

// A key pressed by its key code through XTEST until released or destroyed.
class PhysicalKey {
public:
    PhysicalKey(Display* display, const std::string& name);
    ~PhysicalKey() { release(); }
    PhysicalKey(const PhysicalKey&) = delete;
    PhysicalKey& operator=(const PhysicalKey&) = delete;
    bool ok() const { return keycode_ != 0; }
    void press();
    void release();

private:
    Display* display_;
    int keycode_;
    bool down_ = false;
};

}  // namespace xtest
