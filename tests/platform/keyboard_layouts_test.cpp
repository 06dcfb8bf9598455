// The keyboard read by virtual-key code on the layouts players have: a letter's code is given by the
// key that types that letter on the active layout, or by the key in its US position where that
// layout has no Latin letters; either Shift key gives the Shift code. On an X server of the test's
// own, whose keyboard layout it changes.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/devices/keys.h"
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

struct LayoutCase {
    const char* name;
    const char* setxkbmap;  // the arguments that set the layout
    int group;              // the group locked
    const char* xmodmap;    // a change to the key map after that, or null
    const std::vector<Key>* gives;
    const std::vector<Key>* never;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class KeyboardLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(KeyboardLayout, LettersFollowTheActiveLayoutOrTheUsPositionsAndBothShiftsAreShift) {
    ASSERT_TRUE(OwnServer::client) << "no X server";
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(xtest::setKeyboardLayout(displayName(), c.setxkbmap)) << c.setxkbmap;
    xtest::lockGroup(display(), c.group);
    if (c.xmodmap) {
        std::string expression = c.xmodmap;
        // The key codes of the expression are named by their keys.
        for (std::size_t at; (at = expression.find("<RTSH>")) != std::string::npos;)
            expression.replace(at, 6, std::to_string(xtest::keycodeNamed(display(), "RTSH")));
        ASSERT_TRUE(xtest::remapKeys(displayName(), expression)) << expression;
    }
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
                                 &kShiftRemapped, &kNotShiftRemapped}),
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

}  // namespace
