// The real game in a real window under a window manager: its caption, its maximised and restored
// geometry, and the ways it ends.
#include <gtest/gtest.h>

#include <ostream>

#include <thread>

#include "support/game_process.h"
#include "support/x11_client.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";

// googletest builds a new fixture for each test, so every test plays against its own game process.
// Members are destroyed in reverse order, so game_ goes before the X connection x_. When an
// assertion in SetUp fails, the test body is skipped, so tests may use window_ and game_
// unchecked.
class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override {
        game_.emplace(QUORRIN_GAME, QUORRIN_GAME_DIR);
        auto w = x_.waitForWindow(game_->pid(), kCaption);
        ASSERT_TRUE(w) << "no window captioned \"" << kCaption << "\"";
        window_ = *w;
    }

    xtest::Client x_;
    std::optional<xtest::GameProcess> game_;
    Window window_ = 0;
};

TEST_F(ShellWindow, OpensMaximisedAndRestoresTo451By316At193And116) {
    EXPECT_EQ(x_.title(window_), kCaption);
    // The window manager sets these states in its own time, so they are polled; the geometry below
    // is read only after that.
    EXPECT_TRUE(xtest::waitUntil([&] {
        return x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_VERT") &&
               x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }));
    xtest::Rect screen = x_.screen();
    xtest::Rect maximised = x_.clientRect(window_);
    xtest::Extents frame = x_.frameExtents(window_);
    EXPECT_EQ(maximised.width + frame.left + frame.right, screen.width);
    EXPECT_EQ(maximised.height + frame.top + frame.bottom, screen.height);

    x_.setMaximized(window_, false);
    // The outer rectangle, frame included, is the stored one.
    auto outer = [&] {
        // The client rectangle leaves the frame out, so the frame is added back. With extents of 1
        // left, right and bottom and 20 on top, a client of 449x295 at 194,136 gives 451x316 at
        // 193,116.
        xtest::Rect c = x_.clientRect(window_);
        xtest::Extents f = x_.frameExtents(window_);
        return xtest::Rect{c.x - static_cast<int>(f.left), c.y - static_cast<int>(f.top),
                           c.width + static_cast<int>(f.left + f.right), c.height + static_cast<int>(f.top + f.bottom)};
    };
    EXPECT_TRUE(xtest::waitUntil([&] { return outer() == xtest::Rect{193, 116, 451, 316}; }))
        << "restored outer rectangle " << outer().x << "," << outer().y << " " << outer().width << "x"
        << outer().height;
    EXPECT_FALSE(x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(game_->running());
}

TEST_F(ShellWindow, CarriesA32By32Icon) {
    auto icon = x_.cardinals(window_, "_NET_WM_ICON");
    // The property holds width, height, then one ARGB value per pixel: 1026 entries for 32 by 32.
    // Stopping here on a shorter list keeps the indexing below in range.
    ASSERT_GE(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    int opaque = 0;
    // The top byte is alpha; only fully opaque pixels count, so 0xFE does not.
    for (std::size_t i = 2; i < 2 + 32 * 32; ++i) opaque += (icon[i] >> 24) == 0xFF;
    EXPECT_GT(opaque, 200) << "the teapot covers a good part of the icon";
    EXPECT_LT(opaque, 32 * 32 - 100) << "and leaves a transparent ground";
}

struct Ending {
    const char* name;
    void (*act)(xtest::Client&, Window);
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }


// WithParamInterface adds GetParam without a second ::testing::Test base, which would clash with
// the one from ShellWindow.
class ShellEnding : public ShellWindow, public ::testing::WithParamInterface<Ending> {};

TEST_P(ShellEnding, EndsTheProgramWithExitCodeZero) {
    // xdotool sends keys to whichever window has the focus, so the game must have it first.
    x_.activate(window_);
    GetParam().act(x_, window_);
    EXPECT_EQ(game_->waitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShellEnding,
    ::testing::Values(Ending{"Escape", [](xtest::Client&, Window) { xtest::xdotool("key Escape"); }},
                      Ending{"ShiftEscape", [](xtest::Client&, Window) { xtest::xdotool("key shift+Escape"); }},
                      Ending{"CloseCommand", [](xtest::Client& x, Window w) { x.requestClose(w); }},
                      Ending{"AltF4", [](xtest::Client&, Window) { xtest::xdotool("key alt+F4"); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

TEST_F(ShellWindow, OtherKeysDoNotEndIt) {
    x_.activate(window_);
    xtest::xdotool("key a Return space F2 Up");
    // The result is an optional, empty while the game runs; even an exit with status 0 would fail
    // this check.
    EXPECT_FALSE(game_->waitForExit(1s));
    EXPECT_TRUE(game_->running());
}

}  // namespace
