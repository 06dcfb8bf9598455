#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

#include "platform/devices/keys.h"
#include "platform/window_system/x11/x11.h"

namespace platform {

namespace {

// A connection of its own, only for asking the server about the keyboard.
Display* keyboardDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

struct Named {
    int vk;
    KeySym a, b;
};

// Keys named by the symbol they carry, so that the current layout decides which key that is.
constexpr Named kNamed[] = {
    {0x08, XK_BackSpace, 0},   {0x09, XK_Tab, 0},           {0x0C, XK_Clear, 0},
    {0x0D, XK_Return, XK_KP_Enter}, {0x10, XK_Shift_L, XK_Shift_R}, {0x11, XK_Control_L, XK_Control_R},
    {0x12, XK_Alt_L, XK_Alt_R}, {0x13, XK_Pause, 0},        {0x14, XK_Caps_Lock, 0},
    {0x1B, XK_Escape, 0},      {0x20, XK_space, 0},         {0x21, XK_Prior, 0},
    {0x22, XK_Next, 0},        {0x23, XK_End, 0},           {0x24, XK_Home, 0},
    {0x25, XK_Left, 0},        {0x26, XK_Up, 0},            {0x27, XK_Right, 0},
    {0x28, XK_Down, 0},        {0x2C, XK_Print, 0},         {0x2D, XK_Insert, 0},
    {0x2E, XK_Delete, 0},      {0x5B, XK_Super_L, 0},       {0x5C, XK_Super_R, 0},
    {0x5D, XK_Menu, 0},        {0x6A, XK_KP_Multiply, 0},   {0x6B, XK_KP_Add, 0},
    {0x6D, XK_KP_Subtract, 0}, {0x6E, XK_KP_Decimal, 0},    {0x6F, XK_KP_Divide, 0},
    {0x90, XK_Num_Lock, 0},    {0x91, XK_Scroll_Lock, 0},   {0xA0, XK_Shift_L, 0},
    {0xA1, XK_Shift_R, 0},     {0xA2, XK_Control_L, 0},     {0xA3, XK_Control_R, 0},
    {0xA4, XK_Alt_L, 0},       {0xA5, XK_Alt_R, 0},         {0xBA, XK_semicolon, 0},
    {0xBB, XK_equal, 0},       {0xBC, XK_comma, 0},         {0xBD, XK_minus, 0},
    {0xBE, XK_period, 0},      {0xBF, XK_slash, 0},         {0xC0, XK_grave, 0},
    {0xDB, XK_bracketleft, 0}, {0xDC, XK_backslash, 0},     {0xDD, XK_bracketright, 0},
    {0xDE, XK_apostrophe, 0},
};

std::vector<KeySym> symbolsOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return {static_cast<KeySym>(XK_a + (vk - 'A'))};
    if (vk >= '0' && vk <= '9') return {static_cast<KeySym>(XK_0 + (vk - '0'))};
    if (vk >= 0x60 && vk <= 0x69) return {static_cast<KeySym>(XK_KP_0 + (vk - 0x60))};
    if (vk >= 0x70 && vk <= 0x87) return {static_cast<KeySym>(XK_F1 + (vk - 0x70))};
    for (const Named& n : kNamed)
        if (n.vk == vk) return n.b ? std::vector<KeySym>{n.a, n.b} : std::vector<KeySym>{n.a};
    return {};
}

}  // namespace

KeyboardState KeyboardState::now() {
    if (!detail::x11::isX11Driver()) return ofProgramWindows();  // no X server to ask
    KeyboardState state;
    if (Display* display = keyboardDisplay()) XQueryKeymap(display, reinterpret_cast<char*>(state.keymap_.data()));
    return state;
}

KeyboardState KeyboardState::fromKeymap(const std::array<std::uint8_t, 32>& keymap) {
    KeyboardState state;
    state.keymap_ = keymap;
    return state;
}

bool KeyboardState::isDown(int virtualKey) const {
    if (byScancode_) return scancodeDown(virtualKey);
    if (virtualKey < 1 || virtualKey > 255) return false;
    Display* display = keyboardDisplay();
    if (!display) return false;
    for (KeySym symbol : symbolsOf(virtualKey)) {
        KeyCode key = XKeysymToKeycode(display, symbol);
        if (key != 0 && ((keymap_[key / 8] >> (key % 8)) & 1)) return true;
    }
    return false;
}

}  // namespace platform
