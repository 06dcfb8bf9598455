#pragma once
#include <functional>
#include <string>

#include "platform/forms/open_message_boxes.h"

// Modal message boxes. Each runs the message loop while it is open, so the frame timer's ticks go on
// underneath; meanwhile the other windows take no keys, clicks or close requests. One OK button,
// both default and cancel: Enter, Escape, Space, a click on it or the close box dismiss the box.
namespace platform {

// The message dialog: the text under the application title, modal for the main window.
void ShowMessage(const std::string& text);

// The error box: the text beside a stop icon, under the application title.
void ShowErrorBox(const std::string& text);

// A plain box with its own caption, no icon and no owner window.
void ShowPlainMessageBox(const std::string& text, const std::string& caption);

// What a box shows, for observers.
struct MessageBoxInfo {
    std::string caption;
    std::string text;
    bool stopIcon = false;
    bool owned = false;  // modal for the main window
    unsigned windowId = 0;  // the window system's id of the box's window
};

// Test support: `hook` is called once each box has opened, from inside its loop; the box stays open
// until something dismisses it (DismissTopMessageBox, a key, a click). An empty hook removes it.
void SetMessageBoxOpenedHook(std::function<void(const MessageBoxInfo&)> hook);

// Dismisses the topmost open box as its OK button would; false when none is open.
bool DismissTopMessageBox();

}  // namespace platform
