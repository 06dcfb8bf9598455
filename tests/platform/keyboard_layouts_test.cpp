// The keyboard read by virtual-key code on the layouts players have: a letter's code is given by the
// key that types that letter on the active layout, or by the key in its US position where that
// layout has no Latin letters; either Shift key gives the Shift code; a key remapped gives the code
// of its new symbol; the keypad follows NumLock. On an X server of the test's own, whose keyboard
// layout it changes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/keys.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "support/physical_keys.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

// One X server for the whole program, started before any test reads the keyboard: the keyboard
// state keeps its connection to the display it first saw.
class OwnServer : public ::testing::Environment {
public:
    void SetUp() override {
        xtest::XServerOptions options;
        options.screen = "640x480x24";
        options.windowManager = false;
        server = std::make_unique<xtest::XServer>(options);
        if (server->ok()) {
            setenv("DISPLAY", server->display().c_str(), 1);
            client = std::make_unique<xtest::Client>(server->display());
        }
    }
    void TearDown() override {
        client.reset();
        server.reset();
    }
    static std::unique_ptr<xtest::XServer> server;
    static std::unique_ptr<xtest::Client> client;
};
std::unique_ptr<xtest::XServer> OwnServer::server;
std::unique_ptr<xtest::Client> OwnServer::client;
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OwnServer);

Display* display() { return OwnServer::client->display(); }
const std::string& displayName() { return OwnServer::server->display(); }

// A virtual-key code and a key by its XKB name.
struct Key {
    int code;
    const char* key;
};
std::ostream& operator<<(std::ostream& out, const Key& k) {
    return out << "code 0x" << std::hex << k.code << std::dec << " on key " << k.key;
}

// Whether the key alone held reads as the code.
bool reads(const Key& k) {
    const int keycode = xtest::keycodeNamed(display(), k.key);
    if (keycode == 0) return false;
    std::array<std::uint8_t, 32> keymap{};
    keymap[static_cast<std::size_t>(keycode / 8)] = static_cast<std::uint8_t>(1u << (keycode % 8));
    return platform::KeyboardState::fromKeymap(keymap).isDown(k.code);
}

// Waits until every key reads as its code (a change of layout reaches the keyboard state as an
// event from the server), then checks that, and that none of `never` does.
void expectLayout(const std::vector<Key>& gives, const std::vector<Key>& never, const std::string& where) {
    xtest::waitUntil([&] {
        for (const Key& k : gives)
            if (!reads(k)) return false;
        return true;
    }, 10s);
    for (const Key& k : gives) EXPECT_TRUE(reads(k)) << k << " (" << where << ")";
    for (const Key& k : never) EXPECT_FALSE(reads(k)) << k << " (" << where << ")";
}

// The letters of the US positions, the arrows, Space and both Shift keys.
const std::vector<Key> kUsPositions = {
    {'W', "AD02"}, {'A', "AC01"}, {'S', "AC02"}, {'D', "AC03"}, {'Q', "AD01"}, {'Z', "AB01"}, {'M', "AB07"},
    {0x26, "UP"},  {0x25, "LEFT"}, {0x20, "SPCE"}, {0x10, "LFSH"}, {0x10, "RTSH"}, {0xA0, "LFSH"}, {0xA1, "RTSH"},
};
const std::vector<Key> kNotUsPositions = {{'W', "AB01"}, {'A', "AD01"}, {'Z', "AD02"}, {0x10, "SPCE"}};
// The French AZERTY keyboard: A and Q, Z and W change places, M moves beside L, the digits are shifted.
const std::vector<Key> kFrench = {
    {'W', "AB01"}, {'Z', "AD02"}, {'A', "AD01"}, {'Q', "AC01"}, {'S', "AC02"}, {'D', "AC03"}, {'M', "AC10"},
    {'1', "AE01"}, {0x26, "UP"},  {0x10, "LFSH"}, {0x10, "RTSH"},
};
const std::vector<Key> kNotFrench = {{'W', "AD02"}, {'Z', "AB01"}, {'A', "AC01"}, {'Q', "AD01"}, {'M', "AB07"}};
// The right Shift key mapped to the left one's symbol.
const std::vector<Key> kShiftRemapped = {{0x10, "LFSH"}, {0x10, "RTSH"}, {'W', "AD02"}};
const std::vector<Key> kNotShiftRemapped = {{0x11, "RTSH"}, {0x20, "RTSH"}};

// The numeric keypad with NumLock off: the keys Windows gives there; and on: its digits.
const std::vector<Key> kKeypadWithoutNumLock = {
    {0x24, "KP7"}, {0x26, "KP8"}, {0x21, "KP9"}, {0x25, "KP4"}, {0x0C, "KP5"},  {0x27, "KP6"},
    {0x23, "KP1"}, {0x28, "KP2"}, {0x22, "KP3"}, {0x2D, "KP0"}, {0x2E, "KPDL"}, {0x0D, "KPEN"},
};
const std::vector<Key> kKeypadWithNumLock = {
    {0x67, "KP7"}, {0x68, "KP8"}, {0x69, "KP9"}, {0x64, "KP4"}, {0x65, "KP5"},  {0x66, "KP6"},
    {0x61, "KP1"}, {0x62, "KP2"}, {0x63, "KP3"}, {0x60, "KP0"}, {0x6E, "KPDL"}, {0x0D, "KPEN"},
};
// Each keypad key gives only the code of its state of NumLock.
const std::vector<Key> kNotKeypadWithoutNumLock = {
    {0x67, "KP7"}, {0x68, "KP8"}, {0x64, "KP4"}, {0x65, "KP5"}, {0x66, "KP6"}, {0x62, "KP2"}, {0x6E, "KPDL"},
};
const std::vector<Key> kNotKeypadWithNumLock = {
    {0x24, "KP7"}, {0x26, "KP8"}, {0x25, "KP4"}, {0x0C, "KP5"}, {0x27, "KP6"}, {0x28, "KP2"}, {0x2E, "KPDL"},
};
// Caps Lock made a second Escape (setxkbmap -option caps:escape).
const std::vector<Key> kCapsLockAsEscape = {{0x1B, "CAPS"}, {0x1B, "ESC"}, {'A', "AC01"}};
const std::vector<Key> kNotCapsLockAsEscape = {{0x14, "CAPS"}};
// Keys of letters mapped to other keys' symbols: they give those keys' codes, not their letters'.
const std::vector<Key> kAAsLeft = {{0x25, "AC01"}, {0x25, "LEFT"}};
const std::vector<Key> kNotAAsLeft = {{'A', "AC01"}};
const std::vector<Key> kQAsRightShift = {{0xA1, "AD01"}, {0x10, "AD01"}, {0xA1, "RTSH"}};
const std::vector<Key> kNotQAsRightShift = {{'Q', "AD01"}};
const std::vector<Key> kQAsSpace = {{0x20, "AD01"}, {0x20, "SPCE"}};
const std::vector<Key> kNotQAsSpace = {{'Q', "AD01"}};
// The French digit row types punctuation and accented letters unshifted (an apostrophe on 4, a
// minus on 6) and its digits shifted: it gives its digits, as on Windows.
const std::vector<Key> kFrenchDigits = {
    {'1', "AE01"}, {'2', "AE02"}, {'3', "AE03"}, {'4', "AE04"}, {'5', "AE05"},
    {'6', "AE06"}, {'7', "AE07"}, {'8', "AE08"}, {'9', "AE09"}, {'0', "AE10"},
};
const std::vector<Key> kNotFrenchDigits = {{0xDE, "AE04"}, {0xBD, "AE06"}};

struct LayoutCase {
    const char* name;
    const char* setxkbmap;  // the arguments that set the layout
    int group;              // the group locked
    const char* xmodmap;    // a change to the key map after that (key codes named as <AC01>), or null
    const std::vector<Key>* gives;
    const std::vector<Key>* never;
    bool numLock = false;   // NumLock locked
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class KeyboardLayout : public ::testing::TestWithParam<LayoutCase> {};

// Sets the layout, its group, NumLock and then the change to the key map that `xmodmap` asks for
// (null: none).
void setLayout(const char* setxkbmap, int group, bool numLock, const char* xmodmap) {
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), setxkbmap)) << setxkbmap;
    xtest::lockGroup(display(), group);
    xtest::setNumLock(display(), numLock);
    if (xmodmap) {
        std::string expression = xmodmap;
        // The key codes of the expression are named by their keys.
        for (std::size_t at; (at = expression.find('<')) != std::string::npos;) {
            const std::size_t end = expression.find('>', at);
            ASSERT_NE(end, std::string::npos) << expression;
            const int keycode = xtest::keycodeNamed(display(), expression.substr(at + 1, end - at - 1));
            ASSERT_NE(keycode, 0) << expression;
            expression.replace(at, end - at + 1, std::to_string(keycode));
        }
        ASSERT_TRUE(xtest::remapKeys(displayName(), expression)) << expression;
    }
}

TEST_P(KeyboardLayout, LettersFollowTheActiveLayoutOrTheUsPositionsAndBothShiftsAreShift) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    const LayoutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setLayout(c.setxkbmap, c.group, c.numLock, c.xmodmap));
    expectLayout(*c.gives, *c.never, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyboardLayout,
    ::testing::Values(LayoutCase{"Us", "-layout us", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"Russian", "-layout ru", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"Greek", "-layout gr", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"Ukrainian", "-layout ua", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"Hebrew", "-layout il", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"Arabic", "-layout ara", 0, nullptr, &kUsPositions, &kNotUsPositions},
                      LayoutCase{"French", "-layout fr", 0, nullptr, &kFrench, &kNotFrench},
                      LayoutCase{"UsFrenchOnItsFirstGroup", "-layout us,fr", 0, nullptr, &kUsPositions,
                                 &kNotUsPositions},
                      LayoutCase{"UsFrenchOnItsSecondGroup", "-layout us,fr", 1, nullptr, &kFrench, &kNotFrench},
                      LayoutCase{"FrenchUsOnItsSecondGroup", "-layout fr,us", 1, nullptr, &kUsPositions,
                                 &kNotUsPositions},
                      LayoutCase{"UsRussianOnItsSecondGroup", "-layout us,ru", 1, nullptr, &kUsPositions,
                                 &kNotUsPositions},
                      LayoutCase{"RightShiftMappedAsTheLeft", "-layout us", 0, "keycode <RTSH> = Shift_L",
                                 &kShiftRemapped, &kNotShiftRemapped},
                      LayoutCase{"KeypadWithoutNumLock", "-layout us", 0, nullptr, &kKeypadWithoutNumLock,
                                 &kNotKeypadWithoutNumLock},
                      LayoutCase{"KeypadWithNumLock", "-layout us", 0, nullptr, &kKeypadWithNumLock,
                                 &kNotKeypadWithNumLock, true},
                      LayoutCase{"FrenchKeypadWithNumLock", "-layout fr", 0, nullptr, &kKeypadWithNumLock,
                                 &kNotKeypadWithNumLock, true},
                      // Its decimal key types a comma with NumLock on.
                      LayoutCase{"GermanKeypadWithNumLock", "-layout de", 0, nullptr, &kKeypadWithNumLock,
                                 &kNotKeypadWithNumLock, true},
                      LayoutCase{"CapsLockAsEscape", "-layout us -option caps:escape", 0, nullptr, &kCapsLockAsEscape,
                                 &kNotCapsLockAsEscape},
                      LayoutCase{"AMappedAsLeft", "-layout us", 0, "keycode <AC01> = Left", &kAAsLeft, &kNotAAsLeft},
                      LayoutCase{"QMappedAsRightShift", "-layout us", 0, "keycode <AD01> = Shift_R", &kQAsRightShift,
                                 &kNotQAsRightShift},
                      LayoutCase{"QMappedAsSpace", "-layout us", 0, "keycode <AD01> = space", &kQAsSpace,
                                 &kNotQAsSpace},
                      LayoutCase{"FrenchDigitRow", "-layout fr", 0, nullptr, &kFrenchDigits, &kNotFrenchDigits}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The layout changed while the keyboard is being read, as a player switches layouts during play:
// each change holds from the next reading on.
TEST(KeyboardLayoutChanges, AreFollowedWhileTheKeyboardIsRead) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout us"));
    expectLayout(kUsPositions, kNotUsPositions, "us");
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout fr"));
    expectLayout(kFrench, kNotFrench, "us, then fr");
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout ru"));
    expectLayout(kUsPositions, kNotUsPositions, "fr, then ru");
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout us,fr"));
    expectLayout(kUsPositions, kNotUsPositions, "us,fr");
    xtest::lockGroup(display(), 1);
    expectLayout(kFrench, kNotFrench, "us,fr switched to fr");
    xtest::lockGroup(display(), 0);
    expectLayout(kUsPositions, kNotUsPositions, "us,fr switched back to us");
    const std::string rightShift = std::to_string(xtest::keycodeNamed(display(), "RTSH"));
    ASSERT_TRUE(xtest::remapKeys(displayName(), "keycode " + rightShift + " = Shift_L"));
    expectLayout(kShiftRemapped, kNotShiftRemapped, "right Shift mapped as the left one");
}

// NumLock pressed while the keyboard is read, as a player presses it during play: the keypad
// follows it from the next reading on.
TEST(KeyboardLayoutChanges, TheKeypadFollowsNumLockPressed) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout us"));
    xtest::setNumLock(display(), false);
    expectLayout(kKeypadWithoutNumLock, kNotKeypadWithoutNumLock, "NumLock off");
    xtest::PhysicalKey numLock(display(), "NMLK");
    ASSERT_TRUE(numLock.ok());
    numLock.press();
    numLock.release();
    expectLayout(kKeypadWithNumLock, kNotKeypadWithNumLock, "NumLock pressed");
    numLock.press();
    numLock.release();
    expectLayout(kKeypadWithoutNumLock, kNotKeypadWithoutNumLock, "NumLock pressed again");
}

// Shift held with NumLock on leaves the keypad its digits and reads as held itself: one player's
// fire key changes nothing of what the other player's keys give.
TEST(KeyboardLayoutNumLock, ShiftHeldLeavesTheKeypadItsDigits) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout us"));
    xtest::setNumLock(display(), true);
    expectLayout(kKeypadWithNumLock, kNotKeypadWithNumLock, "NumLock on");
    std::array<std::uint8_t, 32> keymap{};
    for (const char* key : {"LFSH", "KP8"}) {
        const int keycode = xtest::keycodeNamed(display(), key);
        keymap[static_cast<std::size_t>(keycode / 8)] |= static_cast<std::uint8_t>(1u << (keycode % 8));
    }
    const auto state = platform::KeyboardState::fromKeymap(keymap);
    EXPECT_TRUE(state.isDown(0x68));
    EXPECT_FALSE(state.isDown(0x26));
    EXPECT_TRUE(state.isDown(0x10));
    EXPECT_TRUE(state.isDown(0xA0));
}

// Keys pressed on the server are read as the layout has them, by the reading of the keyboard now.
TEST(KeyboardLayoutNow, AKeyPressedReadsAsTheLetterItTypes) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), "-layout us,fr"));
    xtest::lockGroup(display(), 1);
    xtest::PhysicalKey key(display(), "AB01");
    ASSERT_TRUE(key.ok());
    key.press();
    EXPECT_TRUE(xtest::waitUntil([] { return platform::KeyboardState::now().isDown('W'); }, 10s));
    EXPECT_FALSE(platform::KeyboardState::now().isDown('Z'));
    key.release();
    EXPECT_FALSE(platform::KeyboardState::now().isDown('W'));
}

// The main window's key handler, on the test's server: a form of the platform's, shown and given
// the keyboard, that notes the code of each key that goes down in it.
class KeyHandler {
public:
    KeyHandler() {
        platform::Application.Initialize();
        platform::TFormSettings settings;
        settings.Caption = "keys";
        settings.Width = 200;
        settings.Height = 150;
        form_ = std::make_unique<platform::TForm>(settings);
        form_->OnKeyDown = [this](platform::TObject*, std::uint16_t& key, platform::TShiftState) {
            keys_.push_back(key);
        };
        form_->AfterConstruction();
        platform::Application.MainForm = form_.get();
        form_->Show();
        // With no window manager nothing gives the window the keyboard: the test does.
        const auto window = OwnServer::client->waitForWindow(getpid(), "keys");
        if (!window) return;
        focused_ = runUntil([&] {
            XSetInputFocus(display(), *window, RevertToParent, CurrentTime);
            XSync(display(), 0);
            return SDL_GetKeyboardFocus() == form_->nativeWindow();
        });
    }
    ~KeyHandler() { platform::Application.MainForm = nullptr; }

    bool ok() const { return focused_; }

    // Runs the message loop until `done` holds, for ten seconds at most; whether it came.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);  // the loop waits for an event: one turn each
            platform::Application.HandleMessage();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Presses the key; the code the handler got for it, 0 if none came. The key stays down.
    int press(xtest::PhysicalKey& key) {
        keys_.clear();
        key.press();
        return runUntil([&] { return !keys_.empty(); }) ? keys_.front() : 0;
    }

    // The keyboard as SDL has it in the program's windows, the reading made on Wayland.
    platform::KeyboardState sdlReading() const {
        std::array<std::uint8_t, 64> held{};
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int k = 0; k < std::min(count, 64 * 8); ++k)
            if (keys[k]) held[static_cast<std::size_t>(k / 8)] |= static_cast<std::uint8_t>(1u << (k % 8));
        return platform::KeyboardState::fromScancodes(held, (SDL_GetModState() & KMOD_NUM) != 0);
    }

private:
    std::unique_ptr<platform::TForm> form_;
    std::vector<int> keys_;
    bool focused_ = false;
};

// A key pressed: the code the polls read for it and the one the key handler gets (the generic code
// for a modifier key).
struct Pressed {
    const char* key;
    int code;
    int handlerCode;
};
std::ostream& operator<<(std::ostream& out, const Pressed& p) { return out << p.key; }

struct HandlerCase {
    const char* name;
    const char* setxkbmap;
    const char* xmodmap;
    bool numLock;
    std::vector<Pressed> keys;  // pressed and let go in turn
};
void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class KeyHandlerAndPolls : public ::testing::TestWithParam<HandlerCase> {};

// Each key pressed in the main window gives the same code to its key handler, to the reading of
// the X server's keyboard and to the reading of SDL's keys of the program's windows (Wayland's).
TEST_P(KeyHandlerAndPolls, AgreeOnTheCodeOfEveryKey) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    const HandlerCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setLayout(c.setxkbmap, 0, c.numLock, c.xmodmap));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    KeyHandler handler;
    ASSERT_TRUE(handler.ok()) << "the window has the keyboard";
    for (const Pressed& p : c.keys) {
        xtest::PhysicalKey key(display(), p.key);
        ASSERT_TRUE(key.ok()) << p;
        EXPECT_EQ(handler.press(key), p.handlerCode) << p << ": the key handler's code";
        EXPECT_TRUE(handler.runUntil([&] { return platform::KeyboardState::now().isDown(p.code); }))
            << p << ": the X server's keyboard";
        EXPECT_TRUE(handler.sdlReading().isDown(p.code)) << p << ": SDL's keys";
        key.release();
        EXPECT_TRUE(handler.runUntil([&] { return !handler.sdlReading().isDown(p.code); })) << p << " let go";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyHandlerAndPolls,
    ::testing::Values(
        HandlerCase{"CapsLockAsEscape", "-layout us -option caps:escape", nullptr, false,
                    {{"CAPS", 0x1B, 0x1B}, {"ESC", 0x1B, 0x1B}}},
        HandlerCase{"AMappedAsLeft", "-layout us", "keycode <AC01> = Left", false, {{"AC01", 0x25, 0x25}}},
        HandlerCase{"QMappedAsRightShift", "-layout us", "keycode <AD01> = Shift_R", false, {{"AD01", 0xA1, 0x10}}},
        HandlerCase{"QMappedAsSpace", "-layout us", "keycode <AD01> = space", false, {{"AD01", 0x20, 0x20}}},
        HandlerCase{"KeypadWithoutNumLock", "-layout us", nullptr, false,
                    {{"KP8", 0x26, 0x26}, {"KP4", 0x25, 0x25}, {"KP5", 0x0C, 0x0C}, {"KPDL", 0x2E, 0x2E}}},
        HandlerCase{"KeypadWithNumLock", "-layout us", nullptr, true,
                    {{"KP8", 0x68, 0x68}, {"KP4", 0x64, 0x64}, {"KP5", 0x65, 0x65}, {"KPDL", 0x6E, 0x6E}}},
        HandlerCase{"GermanKeypadWithNumLock", "-layout de", nullptr, true,
                    {{"KPDL", 0x6E, 0x6E}, {"KP2", 0x62, 0x62}}},
        HandlerCase{"NumLockPressedBetweenKeys", "-layout us", nullptr, false,
                    {{"KP8", 0x26, 0x26}, {"NMLK", 0x90, 0x90}, {"KP8", 0x68, 0x68}, {"NMLK", 0x90, 0x90},
                     {"KP8", 0x26, 0x26}}},
        // F13 to F18 have symbols of their own on X's usual layouts.
        HandlerCase{"F13ToF18", "-layout us", nullptr, false, {{"FK13", 0x7C, 0x7C}, {"FK18", 0x81, 0x81}}},
        HandlerCase{"French", "-layout fr", nullptr, false,
                    {{"AE04", '4', '4'}, {"AE06", '6', '6'}, {"AE01", '1', '1'}, {"AD01", 'A', 'A'}}},
        HandlerCase{"Russian", "-layout ru", nullptr, false, {{"AD02", 'W', 'W'}, {"AC01", 'A', 'A'}}},
        HandlerCase{"Greek", "-layout gr", nullptr, false, {{"AD01", 'Q', 'Q'}, {"AD02", 'W', 'W'}}}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

}  // namespace
