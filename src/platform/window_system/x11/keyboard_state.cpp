// The keyboard state as X11 has it, read by virtual-key code through the layout that is active now.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>

#include "platform/devices/keys.h"
#include "platform/window_system/x11/x11.h"

namespace platform {

namespace {

using KeySet = std::array<std::uint8_t, 32>;  // bit k: key code k

// The virtual-key codes a key symbol gives: a side's own code for the modifier keys comes with the
// generic code of both sides. 0: none.
struct Codes {
    std::uint8_t code = 0, generic = 0;
};

struct Named {
    KeySym symbol;
    Codes codes;
};

constexpr Named kNamed[] = {
    {XK_BackSpace, {0x08}},     {XK_Tab, {0x09}},          {XK_Clear, {0x0C}},         {XK_Return, {0x0D}},
    {XK_KP_Enter, {0x0D}},      {XK_Shift_L, {0xA0, 0x10}}, {XK_Shift_R, {0xA1, 0x10}}, {XK_Control_L, {0xA2, 0x11}},
    {XK_Control_R, {0xA3, 0x11}}, {XK_Alt_L, {0xA4, 0x12}},   {XK_Alt_R, {0xA5, 0x12}},   {XK_Pause, {0x13}},
    {XK_Caps_Lock, {0x14}},     {XK_Escape, {0x1B}},       {XK_space, {0x20}},         {XK_Prior, {0x21}},
    {XK_Next, {0x22}},          {XK_End, {0x23}},          {XK_Home, {0x24}},          {XK_Left, {0x25}},
    {XK_Up, {0x26}},            {XK_Right, {0x27}},        {XK_Down, {0x28}},          {XK_Print, {0x2C}},
    {XK_Insert, {0x2D}},        {XK_Delete, {0x2E}},       {XK_Super_L, {0x5B}},       {XK_Super_R, {0x5C}},
    {XK_Menu, {0x5D}},          {XK_KP_Multiply, {0x6A}},  {XK_KP_Add, {0x6B}},        {XK_KP_Subtract, {0x6D}},
    {XK_KP_Decimal, {0x6E}},    {XK_KP_Divide, {0x6F}},    {XK_Num_Lock, {0x90}},      {XK_Scroll_Lock, {0x91}},
    {XK_semicolon, {0xBA}},     {XK_equal, {0xBB}},        {XK_comma, {0xBC}},         {XK_minus, {0xBD}},
    {XK_period, {0xBE}},        {XK_slash, {0xBF}},        {XK_grave, {0xC0}},         {XK_bracketleft, {0xDB}},
    {XK_backslash, {0xDC}},     {XK_bracketright, {0xDD}}, {XK_apostrophe, {0xDE}},
};

std::uint8_t code(int value) { return static_cast<std::uint8_t>(value); }

Codes codesOf(KeySym symbol) {
    KeySym lower, upper;
    XConvertCase(symbol, &lower, &upper);
    if (lower >= XK_a && lower <= XK_z) return {code('A' + static_cast<int>(lower - XK_a))};
    if (symbol >= XK_0 && symbol <= XK_9) return {code('0' + static_cast<int>(symbol - XK_0))};
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return {code(0x60 + static_cast<int>(symbol - XK_KP_0))};
    if (symbol >= XK_F1 && symbol <= XK_F24) return {code(0x70 + static_cast<int>(symbol - XK_F1))};
    for (const Named& n : kNamed)
        if (n.symbol == symbol) return n.codes;
    return {};
}

// The keys of the US layout's letters, by the names XKB gives the positions on the keyboard.
constexpr const char* kUsLetterKeys[26] = {
    "AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05", "AC06", "AD08", "AC07", "AC08", "AC09", "AB07",
    "AB06", "AD09", "AD10", "AD01", "AD04", "AC02", "AD05", "AD07", "AB04", "AD02", "AB02", "AD06", "AB01",
};

// The keys that give each virtual-key code on the keyboard's layout as it is now.
struct Layout {
    std::array<KeySet, 256> keysOf{};
};

// The group in which a key is read when `group` is the keyboard's, as XKB folds a group the key
// lacks into those it has; -1 for a key without symbols.
int groupOfKey(XkbDescPtr keyboard, int key, int group) {
    const int groups = XkbKeyNumGroups(keyboard, key);
    if (groups == 0) return -1;
    if (group < groups) return group;
    const unsigned info = XkbKeyGroupInfo(keyboard, key);
    switch (XkbOutOfRangeGroupAction(info)) {
        case XkbRedirectIntoRange: {
            const int redirected = XkbOutOfRangeGroupNumber(info);
            return redirected < groups ? redirected : 0;
        }
        case XkbClampIntoRange: return groups - 1;
        default: return group % groups;
    }
}

// A key gives the codes of its first symbol, in the active group, that has any: the unshifted one
// for letters, the shifted one where only that has a code (the digits of a French keyboard).
Codes codesOfKey(XkbDescPtr keyboard, int key, int group) {
    const int keyGroup = groupOfKey(keyboard, key, group);
    if (keyGroup < 0) return {};
    const int levels = XkbKeyGroupWidth(keyboard, key, keyGroup);
    for (int level = 0; level < levels && level < 2; ++level) {
        Codes codes = codesOf(XkbKeySymEntry(keyboard, key, level, keyGroup));
        if (codes.code) return codes;
    }
    return {};
}

void include(KeySet& keys, int key) { keys[static_cast<std::size_t>(key / 8)] |= code(1 << (key % 8)); }

bool isLetter(std::uint8_t code) { return code >= 'A' && code <= 'Z'; }

// Every key gives the codes of its symbols in the keyboard's active group, each key one code (and
// the generic one of a modifier). A letter that no key gives there (a Russian or Greek layout has
// none) is given by the key in its US position, in place of the punctuation that key may give, as
// on Windows; a key that gives a letter of its own keeps it.
Layout layoutOf(XkbDescPtr keyboard, int group) {
    std::array<Codes, 256> ofKey{};
    std::array<bool, 256> given{};
    const int last = keyboard->max_key_code < 255 ? keyboard->max_key_code : 255;
    for (int key = keyboard->min_key_code; key <= last; ++key) {
        Codes codes = codesOfKey(keyboard, key, group);
        ofKey[static_cast<std::size_t>(key)] = codes;
        given[codes.code] = true;
    }
    if (keyboard->names && keyboard->names->keys)
        for (int key = keyboard->min_key_code; key <= last; ++key) {
            Codes& codes = ofKey[static_cast<std::size_t>(key)];
            if (isLetter(codes.code)) continue;
            for (int letter = 0; letter < 26; ++letter)
                if (!given[static_cast<std::size_t>('A' + letter)] &&
                    std::strncmp(keyboard->names->keys[key].name, kUsLetterKeys[letter], XkbKeyNameLength) == 0)
                    codes = {code('A' + letter)};
        }
    Layout layout;
    for (int key = keyboard->min_key_code; key <= last; ++key) {
        const Codes& codes = ofKey[static_cast<std::size_t>(key)];
        if (codes.code) include(layout.keysOf[codes.code], key);
        if (codes.generic) include(layout.keysOf[codes.generic], key);
    }
    return layout;
}

// The keyboard's layout, read again only when the server says that the key map or the active group
// changed: the keyboard is read on every tick, and a change is rare.
class LayoutWatch {
public:
    LayoutWatch() : display_(XOpenDisplay(nullptr)) {
        int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!display_ || !XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor)) {
            xkbEvent_ = -1;
            return;
        }
        const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(display_, XkbUseCoreKbd, changes, changes);
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    }

    Display* display() const { return display_; }

    // Takes note of the changes the server has told of so far, without waiting for any.
    void takeNotice() {
        if (!display_) return;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify || event.type == xkbEvent_) stale_ = true;
        }
    }

    const Layout& layout() {
        if (stale_) {
            stale_ = false;
            read();
        }
        return layout_;
    }

private:
    void read() {
        layout_ = Layout{};
        if (xkbEvent_ < 0) return;
        XkbDescPtr keyboard = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!keyboard) return;
        XkbGetNames(display_, XkbKeyNamesMask, keyboard);
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        layout_ = layoutOf(keyboard, state.group);
        XkbFreeKeyboard(keyboard, 0, True);
    }

    Display* display_;  // a connection of its own, only for asking the server about the keyboard
    int xkbEvent_ = -1;
    bool stale_ = true;
    Layout layout_;
};

LayoutWatch& keyboard() {
    static LayoutWatch watch;
    return watch;
}

}  // namespace

KeyboardState KeyboardState::now() {
    // Under another video driver there is no X server to ask. Before any driver is started (a
    // reading of the keyboard outside the game's windows) the X server of DISPLAY is asked.
    if (SDL_GetCurrentVideoDriver() && !detail::x11::isX11Driver()) return ofProgramWindows();
    KeyboardState state;
    keyboard().takeNotice();
    if (Display* display = keyboard().display()) XQueryKeymap(display, reinterpret_cast<char*>(state.keymap_.data()));
    return state;
}

KeyboardState KeyboardState::fromKeymap(const std::array<std::uint8_t, 32>& keymap) {
    KeyboardState state;
    keyboard().takeNotice();
    state.keymap_ = keymap;
    return state;
}

bool KeyboardState::isDown(int virtualKey) const {
    if (byScancode_) return scancodeDown(virtualKey);
    if (virtualKey < 1 || virtualKey > 255) return false;
    const KeySet& keys = keyboard().layout().keysOf[static_cast<std::size_t>(virtualKey)];
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] & keymap_[i]) return true;
    return false;
}

}  // namespace platform
