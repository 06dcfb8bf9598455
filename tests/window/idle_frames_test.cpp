// What an idle game shows: with nothing held and nothing in flight the picture on screen must be
// the one a fresh drawing gives, and whatever another window uncovers must be drawn again.
#include <gtest/gtest.h>

#include <thread>

#include "support/game_process.h"
#include "support/x11_client.h"
#include "playing.h"
#include "views.h"

namespace {

using namespace std::chrono_literals;


constexpr std::uint32_t kCoverColour = 0x808080;

// A plain grey window of the test's own over the screen, as another program's would be.
class Cover {
public:
    Cover(const xtest::Client& x, xtest::Rect where) : x_(x) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = 1;
        attributes.background_pixel = kCoverColour;
        window_ = XCreateWindow(x.display(), x.root(), where.x, where.y, static_cast<unsigned>(where.width),
                                static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(x.display(), window_);
        XSync(x.display(), 0);
    }
    ~Cover() {
        XDestroyWindow(x_.display(), window_);
        XSync(x_.display(), 0);
    }
    void moveTo(int x, int y) {
        XMoveWindow(x_.display(), window_, x, y);
        XSync(x_.display(), 0);
    }

private:
    const xtest::Client& x_;
    Window window_;
};

class IdleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        game_.emplace(QUORRIN_GAME, QUORRIN_GAME_DIR);
        auto w = playing::activeMaximisedWindow(x_, game_->pid());
        ASSERT_TRUE(w) << "the main window shown maximised";
        window_ = *w;
        // Both teapots turn a while, then everything rests.
        xtest::xdotool("keydown --delay 0 Left a");
        std::this_thread::sleep_for(400ms);
        xtest::xdotool("keyup --delay 0 Left a");
        std::this_thread::sleep_for(500ms);
    }
    void TearDown() override { xtest::xdotool("keyup Left a"); }

    xtest::Image shot() const { return x_.capture(window_); }
    xtest::Rect whole(const xtest::Image& image) const { return {0, 0, image.width, image.height}; }

    // Waits until the window shows `picture` again; false if it does not within the timeout.
    bool showsAgain(const xtest::Image& picture) {
        return xtest::waitUntil([&] { return views::differing(picture, shot(), whole(picture)) == 0; }, 5s);
    }

    xtest::Client x_;
    std::optional<xtest::GameProcess> game_;
    Window window_ = 0;
};

TEST_F(IdleWindow, ShowsAfterAnIdleStretchTheFrameAFreshDrawingGives) {
    std::this_thread::sleep_for(1s);
    const xtest::Image idle = shot();
    ASSERT_GT(views::count(idle, views::layoutOf(x_, window_).view(true), views::skin), 100) << "a teapot in view";

    // Covering the whole window and taking the cover away has every pixel of it drawn afresh.
    { Cover cover(x_, x_.clientRect(window_)); }
    xtest::Image fresh;
    bool redrawn = xtest::waitUntil([&] {
        fresh = shot();
        return views::count(fresh, whole(fresh), [](std::uint32_t p) { return p == 0 || p == kCoverColour; }) == 0;
    }, 5s);
    ASSERT_TRUE(redrawn) << "the uncovered window is drawn again";
    EXPECT_EQ(views::differing(idle, fresh, whole(idle)), 0);
}

TEST_F(IdleWindow, IsDrawnAgainWhereAWindowMovedOverItUncoversIt) {
    const xtest::Image before = shot();
    const xtest::Rect client = x_.clientRect(window_);
    {
        // A box's size, dragged across both views and the bands above and below.
        Cover box(x_, {client.x, client.y, client.width / 4, client.height / 3});
        for (int step = 1; step <= 10; ++step) {
            box.moveTo(client.x + client.width * step / 14, client.y + client.height * step / 16);
            std::this_thread::sleep_for(30ms);
        }
    }
    EXPECT_TRUE(showsAgain(before)) << views::differing(before, shot(), whole(before)) << " pixels differ";
}

}  // namespace
