#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/forms/form.h"
// Driving real windows from a test on an X display with a window manager (tools/with-display.sh):
// the message loop, window activation and keys typed through XTEST with xdotool.

// Runs the application's message loop until `done()` is true or `limit` has passed; true if done.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs the message loop for `duration`.
void pumpFor(std::chrono::milliseconds duration);

// The X window id of a form's window.
unsigned long x11WindowOf(const platform::TForm& form);

// Shows the form's window and has the window manager take it out of the maximised state; true once
// it stands restored in its frame.
bool showRestored(platform::TForm& form);

// Whether the form's window has the keyboard focus now.
bool hasKeyboardFocus(const platform::TForm& form);

// Activates the form's window through the window manager and waits until it has the keyboard
// focus, then a little longer so that the first XTEST key is not lost. False if it never came.
bool bringToFront(const platform::TForm& form);

// Runs xdotool with `arguments`; true when it succeeded.
bool xdotool(const std::string& arguments);

// Switches the X server's key repeat off for as long as it lives.
class NoKeyRepeat {
public:
    NoKeyRepeat();
    ~NoKeyRepeat();
    NoKeyRepeat(const NoKeyRepeat&) = delete;
    NoKeyRepeat& operator=(const NoKeyRepeat&) = delete;

private:
    void* display_;  // Display*
};

// A window of another program (xmessage) with a caption of its own, closed on destruction.
class OtherProgramWindow {
public:
    explicit OtherProgramWindow(const std::string& caption);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    bool started() const { return pid_ > 0; }
    // Activates it and waits until none of this process's windows has the keyboard focus.
    bool bringToFront();

private:
    std::string caption_;
    int pid_ = -1;
};

// A key held down through XTEST (an X keysym name such as "Up", "w", "Shift_L") until released or
// destroyed.
class HeldKey {
public:
    explicit HeldKey(std::string keysym);
    ~HeldKey() { release(); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    bool ok() const { return ok_; }
    void release();

private:
    std::string keysym_;
    bool ok_ = false, down_ = false;
};
