// The keyboard of the X server as its XKB layout has it now: which virtual-key code each key gives
// (key_codes.h has the table and the rules), read again whenever the layout, its group or NumLock
// changes.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <unordered_map>

#include "platform/devices/key_codes.h"
#include "platform/window_system/x11/keyboard_layout.h"

namespace platform::detail::x11 {

namespace {

std::uint8_t code(int value) { return static_cast<std::uint8_t>(value); }

// The codes of the key symbols, by X's symbols, from the one table of them.
const std::unordered_map<KeySym, std::uint8_t>& codesOfSymbols() {
    static const std::unordered_map<KeySym, std::uint8_t> codes = [] {
        std::unordered_map<KeySym, std::uint8_t> byKeySym;
        for (const KeySymbol& s : keySymbols()) {
            byKeySym.emplace(s.x.empty() ? static_cast<KeySym>(s.sdl) : XStringToKeysym(s.x.c_str()), s.code);
            if (s.withoutNumLock) byKeySym.emplace(XStringToKeysym(s.xWithoutNumLock.c_str()), s.withoutNumLock);
        }
        byKeySym.erase(NoSymbol);
        return byKeySym;
    }();
    return codes;
}

std::uint8_t codeOfSymbol(KeySym symbol) {
    KeySym lower, upper;
    XConvertCase(symbol, &lower, &upper);
    const auto& codes = codesOfSymbols();
    const auto found = codes.find(lower);
    return found == codes.end() ? 0 : found->second;
}

// The keys of the US layout's letters and digits, by the names XKB gives the places on the keyboard.
constexpr const char* kUsLetterKeys[26] = {
    "AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05", "AC06", "AD08", "AC07", "AC08", "AC09", "AB07",
    "AB06", "AD09", "AD10", "AD01", "AD04", "AC02", "AD05", "AD07", "AB04", "AD02", "AB02", "AD06", "AB01",
};
constexpr const char* kUsDigitKeys[10] = {"AE10", "AE01", "AE02", "AE03", "AE04",
                                          "AE05", "AE06", "AE07", "AE08", "AE09"};

// The letter or digit at the key's place on the US layout; 0 for any other key.
std::uint8_t usPlaceOf(XkbDescPtr keyboard, int key) {
    if (!keyboard->names || !keyboard->names->keys) return 0;
    const char* name = keyboard->names->keys[key].name;
    for (int letter = 0; letter < 26; ++letter)
        if (std::strncmp(name, kUsLetterKeys[letter], XkbKeyNameLength) == 0) return code('A' + letter);
    for (int digit = 0; digit < 10; ++digit)
        if (std::strncmp(name, kUsDigitKeys[digit], XkbKeyNameLength) == 0) return code('0' + digit);
    return 0;
}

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

// The level of a key in a group with NumLock as it is (`numLock`: its modifiers while locked, else
// none) and no other modifier held, by the key's type: the digits of a keypad key with NumLock on.
int levelWith(XkbDescPtr keyboard, int key, int group, unsigned numLock) {
    const XkbKeyTypePtr type = XkbKeyKeyType(keyboard, key, group);
    const unsigned mods = numLock & type->mods.mask;
    if (mods == 0) return 0;
    for (int i = 0; i < type->map_count; ++i)
        if (type->map[i].active && type->map[i].mods.mask == mods) return type->map[i].level;
    return 0;
}

// The code of a key's own symbol in the active group: the symbol it types with NumLock as it is,
// where that has a code; otherwise the first of its unshifted and shifted symbols that has one
// (the shifted digit of most keys of the French digit row, whose unshifted symbols have none).
std::uint8_t ownCodeOf(XkbDescPtr keyboard, int key, int group, unsigned numLock) {
    const int keyGroup = groupOfKey(keyboard, key, group);
    if (keyGroup < 0) return 0;
    const int levels = XkbKeyGroupWidth(keyboard, key, keyGroup);
    const int level = levelWith(keyboard, key, keyGroup, numLock);
    if (level < levels)
        if (std::uint8_t c = codeOfSymbol(XkbKeySymEntry(keyboard, key, level, keyGroup))) return c;
    for (int l = 0; l < levels && l < 2; ++l)
        if (std::uint8_t c = codeOfSymbol(XkbKeySymEntry(keyboard, key, l, keyGroup))) return c;
    return 0;
}

using Layout = std::array<std::uint8_t, 256>;  // the code of each key code

Layout layoutOf(XkbDescPtr keyboard, int group, unsigned numLock) {
    Layout own{};
    std::array<bool, 256> given{};
    const int last = keyboard->max_key_code < 255 ? keyboard->max_key_code : 255;
    for (int key = keyboard->min_key_code; key <= last; ++key) {
        own[static_cast<std::size_t>(key)] = ownCodeOf(keyboard, key, group, numLock);
        given[own[static_cast<std::size_t>(key)]] = true;
    }
    Layout layout{};
    for (int key = keyboard->min_key_code; key <= last; ++key)
        layout[static_cast<std::size_t>(key)] = codeOfKey(own[static_cast<std::size_t>(key)], usPlaceOf(keyboard, key),
                                                          [&](std::uint8_t c) { return given[c]; });
    return layout;
}

// The keyboard's layout, read again only when the server says that the key map, the active group
// or a locked modifier (NumLock) changed: the keyboard is read on every tick, and a change is rare.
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
        const unsigned long states = XkbGroupStateMask | XkbModifierLockMask;
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, states, states);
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
        const unsigned numLock = state.locked_mods & XkbKeysymToModifiers(display_, XK_Num_Lock);
        layout_ = layoutOf(keyboard, state.group, numLock);
        XkbFreeKeyboard(keyboard, 0, True);
    }

    Display* display_;  // a connection of its own, only for asking the server about the keyboard
    int xkbEvent_ = -1;
    bool stale_ = true;
    Layout layout_{};
};

LayoutWatch& keyboard() {
    static LayoutWatch watch;
    return watch;
}

}  // namespace

bool queryKeymap(std::array<std::uint8_t, 32>& keymap) {
    Display* display = keyboard().display();
    if (!display) return false;
    XQueryKeymap(display, reinterpret_cast<char*>(keymap.data()));
    return true;
}

std::vector<std::uint8_t> codesOfKeys(const std::array<std::uint8_t, 32>& keymap) {
    keyboard().takeNotice();
    const Layout& layout = keyboard().layout();
    std::vector<std::uint8_t> codes;
    for (std::size_t key = 0; key < 256; ++key)
        if (((keymap[key / 8] >> (key % 8)) & 1) && layout[key]) codes.push_back(layout[key]);
    return codes;
}

}  // namespace platform::detail::x11
