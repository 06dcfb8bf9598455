// What an idle game shows: with nothing held and nothing in flight the picture on screen must be
// the one a fresh drawing gives, and whatever another window uncovers must be drawn again. After a
// shot, once the ball is out of reach of every view, the game sleeps as before it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "support/game_process.h"
#include "support/game_window.h"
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

class IdleWindow : public xtest::MaximisedGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch(QUORRIN_GAME, QUORRIN_GAME_DIR));
        // Both teapots turn a while, then everything rests.
        ASSERT_TRUE(playing::holdForTicks(x_, window_, "Left a", 40));
    }
    void TearDown() override { xtest::xdotool("keyup Left a"); }

    xtest::Image shot() const { return x_.capture(window_); }

    // Takes the window out of the maximised state; false if the window manager never did.
    bool restore() {
        x_.setMaximized(window_, false);
        return xtest::waitUntil([&] { return !x_.hasState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ"); }, 5s);
    }
    // Gives the restored window this client size and waits until the game has drawn what it asks of
    // it and the picture rests (a game that draws nothing for it rests at once); false if it never
    // took the size.
    bool resize(int width, int height) {
        xtest::SwapWatcher changes(x_, window_);
        x_.xdotool("windowsize " + std::to_string(window_) + " " + std::to_string(width) + " " +
                   std::to_string(height));
        return xtest::waitUntil([&] {
            xtest::Rect c = x_.clientRect(window_);
            return c.width == width && c.height == height;
        }, 5s) && changes.waitForRest();
    }
    // What the game does over a spell of `length` with nothing held: the frames it presents, how often
    // it goes to sleep (support/game_sleeps.h) and the processor time it takes.
    struct Spell {
        int frames;
        long sleeps;
        std::chrono::milliseconds processorTime;
    };
    Spell watch(std::chrono::milliseconds length) {
        xtest::SwapWatcher swaps(x_, window_);
        const std::optional<long> sleeps = playing::sleepsOfGame(x_, window_);
        const std::chrono::milliseconds time = game_->cpuTime();
        swaps.watch(length);
        return {swaps.swapsSeen(), playing::sleepsOfGame(x_, window_).value_or(0) - sleeps.value_or(0),
                game_->cpuTime() - time};
    }
    int teapotPixels() const { return views::count(shot(), views::layoutOf(x_, window_).view(true), views::skin); }
    xtest::Rect whole(const xtest::Image& image) const { return {0, 0, image.width, image.height}; }

    // Waits until the window shows `picture` again; false if it does not within the timeout.
    bool showsAgain(const xtest::Image& picture) {
        return xtest::waitUntil([&] { return views::differing(picture, shot(), whole(picture)) == 0; }, 5s);
    }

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

// A restored window given new sizes while nothing moves shows, once it has rested, what a fresh
// drawing at that size gives: the renderer's new buffer for the new size has been drawn into.
TEST_F(IdleWindow, ShowsAfterEachResizeWhatAFreshDrawingGives) {
    ASSERT_TRUE(restore());
    const std::pair<int, int> sizes[] = {{640, 420}, {641, 419}, {1000, 700}, {333, 517}, {900, 300}, {898, 301}};
    for (auto [width, height] : sizes) {
        ASSERT_TRUE(resize(width, height)) << width << " x " << height;
        EXPECT_GT(teapotPixels(), 100) << "a teapot in view at " << width << " x " << height;
        EXPECT_EQ(views::differingFromFreshDrawing(x_, window_), 0) << "at " << width << " x " << height;
    }
}

// The frame round the window changes while its client size stays, as when a window manager changes
// its decorations: the views' places follow the outer size, so the window shows them anew.
TEST_F(IdleWindow, ShowsAfterItsFrameAloneChangesWhatAFreshDrawingGives) {
    ASSERT_TRUE(restore());
    ASSERT_TRUE(resize(800, 560));
    const xtest::Rect client = x_.clientRect(window_);
    const views::Layout before = views::layoutOf(x_, window_);
    const long extents[] = {1, 1, 120, 5};  // left, right, top, bottom
    xtest::SwapWatcher changes(x_, window_);
    XChangeProperty(x_.display(), window_, XInternAtom(x_.display(), "_NET_FRAME_EXTENTS", 0), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    XSync(x_.display(), 0);
    ASSERT_TRUE(xtest::waitUntil([&] { return x_.frameExtents(window_).top == 120; }, 5s));
    ASSERT_TRUE(changes.waitForRest());
    ASSERT_EQ(x_.clientRect(window_), client) << "the client area stays as it was";
    const views::Layout after = views::layoutOf(x_, window_);
    ASSERT_NE(after.q, before.q) << "the views move with the outer height";
    const xtest::Image shown = shot();
    const xtest::Rect bottomBand{0, after.clientHeight - after.q, shown.width, after.q};
    EXPECT_EQ(views::count(shown, bottomBand, [](std::uint32_t p) { return !views::cyan(p); }), 0)
        << "below the views only the sky's colour";
    EXPECT_GT(teapotPixels(), 100);
    EXPECT_EQ(views::differingFromFreshDrawing(x_, window_), 0);
}

// Minimised and restored with no key held and nothing in flight: nothing moves, and the window still
// shows the whole picture again, not the black it comes back with.
TEST_F(IdleWindow, RestoredWithNoKeyHeldShowsWhatAFreshDrawingGives) {
    const xtest::Image before = shot();
    x_.minimize(window_);
    ASSERT_TRUE(xtest::waitUntil([&] { return !x_.isMapped(window_); }, 5s, 5ms));
    std::this_thread::sleep_for(300ms);  // ticks while it is minimised
    xtest::SwapWatcher changes(x_, window_);
    x_.activate(window_);
    ASSERT_TRUE(x_.isMapped(window_));
    ASSERT_TRUE(changes.waitForRest());
    EXPECT_EQ(views::differing(before, shot(), whole(before)), 0) << "the picture it had before";
    EXPECT_EQ(views::differingFromFreshDrawing(x_, window_), 0);
}

// One shot, then nothing held: the ball keeps every tick drawing while any view could show it,
// hundreds of ticks however fast they come, since it flies 0.06 a tick; once it is out of reach for
// good the game sleeps as before the shot: no frame, about a wake-up a second (its longest wait) and
// no processor time to speak of, and the window shows what a fresh drawing gives.
TEST_F(IdleWindow, SleepsOnceTheBallOfAShotIsOutOfReach) {
    int flown = 0;
    {
        xtest::SwapWatcher swaps(x_, window_);
        x_.xdotool("keydown --delay 0 shift");
        ASSERT_TRUE(swaps.waitForSwaps(2)) << "the ball fired";
        x_.xdotool("keyup --delay 0 shift");
        ASSERT_TRUE(swaps.waitForRest(1s, 120s)) << "the frames stop";
        flown = swaps.swapsSeen();
    }
    // A busy machine may hold the game back for a second in mid-flight: what it draws after such a
    // pause is flight too.
    Spell still{};
    for (int spell = 0; spell < 20; ++spell) {
        still = watch(3s);
        if (still.frames == 0) break;
        flown += still.frames;
    }
    EXPECT_EQ(still.frames, 0) << "the frames stopped";
    EXPECT_GT(flown, 300) << "the ball kept the ticks drawing all the way out of reach";
    EXPECT_LE(still.sleeps, 3 + 6) << "wake-ups in 3 s";
    EXPECT_LE(still.processorTime, 30ms);
    EXPECT_EQ(views::differingFromFreshDrawing(x_, window_), 0);
}

}  // namespace
