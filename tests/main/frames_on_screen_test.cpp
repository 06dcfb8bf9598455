// What the game's window shows on the screen, read back from the X server after every tick, while
// both players turn and a ball flies and the window is resized from outside: each frame equals a
// fresh drawing of the same moment (the plain drawing, swapped in and read back the same way),
// whether SDL or the renderer learns of the new size first. Then, with nothing moving, the idle
// window shows a fresh drawing too, after a resize as well. The game's main window is built as at
// launch and shown restored; its timer is stopped while the test runs the ticks itself.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "main/ball_reach.h"
#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "plain_drawing.h"
#include "platform/forms/application.h"
#include "platform/opengl/frame_economy.h"
#include "platform/opengl/gl_context.h"
#include "scripted_input.h"
#include "support/desktop.h"
#include "support/hidden_game.h"
#include "support/resize_behind_sdl.h"
#include "support/window_contents.h"

namespace {

const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);

struct Pose {
    std::int32_t angle;
    float x, z;
};
void place(Tpot& pot, const Pose& p) { pot.angle = p.angle, pot.x = p.x, pot.z = p.z; }

// The frame economy asked about the game's window, as the tick asks it.
std::optional<platform::FramePass> frameToDraw(const platform::Scene& scene) {
    const platform::WindowSizes sizes{Form1->Width(), Form1->Height(), Form1->ClientWidth(), Form1->ClientHeight()};
    return platform::frameToDraw(Form1->GetDC(), sizes, scene);
}

// A fresh drawing of the moment a tick has just drawn: the teapots where the tick's moves put them,
// the balls where they were before its pass flew them, drawn by the plain steps, swapped in and read
// back from the screen. The world is left as the tick left it.
WindowContents freshDrawing(const tshoot& rightBallBefore, const tshoot& leftBallBefore) {
    const tshoot rightBall = *rightPot->shot, leftBall = *leftPot->shot;
    *rightPot->shot = rightBallBefore;
    *leftPot->shot = leftBallBefore;
    plainDrawing();
    platform::swapBuffers(Form1->GetDC());
    *rightPot->shot = rightBall;
    *leftPot->shot = leftBall;
    return windowContents(*Form1);
}

class FramesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        ASSERT_TRUE(showRestored(*Form1)) << "the window stands restored on the screen";
        Form1->Timer.SetEnabled(false);  // ticks come from the test alone
        ASSERT_TRUE(pumpUntil([] { return windowContents(*Form1).width > 0; }));
    }
    void TearDown() override { Form1->Timer.SetEnabled(true); }

    // Runs one tick in which both players turn, and compares what the screen shows after it with a
    // fresh drawing of that moment.
    long tickAgainstFreshDrawing() {
        const tshoot rightBall = *rightPot->shot, leftBall = *leftPot->shot;
        input_.play({{InputState::Right, InputState::Button3}, {}});
        Form1->TimerTimer(nullptr);
        const WindowContents shown = windowContents(*Form1);
        return differingPixels(shown, freshDrawing(rightBall, leftBall));
    }

    ScriptedInput input_;
    ScriptedInputInPlace inPlace_{Form1->ip, input_};
};

TEST_F(FramesOnScreen, EqualAFreshDrawingInEveryFrameWhileTheWindowIsResizedFromOutside) {
    place(*rightPot, {0, 0, 0});
    place(*leftPot, {180, 3, 6});
    // A ball flying away from both, far from any hit.
    rightPot->shot->fire(*rightPot);
    rightPot->shot->angle = 200;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tickAgainstFreshDrawing(), 0) << "before any resize";

    struct Resize {
        int width, height;
        bool behindSDL;  // the renderer sees the new size before SDL has read the event
    };
    const Resize resizes[] = {{700, 500, true},   {900, 620, false}, {640, 420, true}, {641, 419, true},
                              {1000, 700, false}, {800, 300, true},  {500, 650, true}, {900, 610, false}};
    for (const Resize& r : resizes) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height) +
                     (r.behindSDL ? ", behind SDL's back" : ", read by SDL first"));
        ASSERT_TRUE(resizeBehindSDL(*Form1, r.width, r.height));
        if (!r.behindSDL) {
            ASSERT_TRUE(pumpUntil([&] { return Form1->ClientWidth() == r.width && Form1->ClientHeight() == r.height; }));
        }
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(tickAgainstFreshDrawing(), 0) << "frame " << frame << " after the resize";
            // Between the frames SDL reads what has come.
            pumpFor(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(rightPot->shot->active, 1) << "the ball flew all the while";
}

// Nothing held, nothing in flight: the game's own timer runs, comes to rest, and the window shows a
// fresh drawing; resized behind SDL's back while it rests, it wakes and shows one at the new size.
TEST_F(FramesOnScreen, IdleTheWindowShowsAFreshDrawingAlsoAfterAResizeBehindSDL) {
    for (Tpot* pot : {rightPot, leftPot}) *pot->shot = tshoot{};
    place(*rightPot, {30, 1, 1});
    place(*leftPot, {200, 2, 3});
    Form1->Timer.SetEnabled(true);
    for (auto [w, h] : {std::pair{760, 520}, std::pair{1020, 610}}) {
        const int width = w, height = h;
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(pumpUntil([] { return Form1->Timer.Resting(); })) << "the idle game comes to rest";
        ASSERT_TRUE(resizeBehindSDL(*Form1, width, height));
        ASSERT_TRUE(pumpUntil([&] {
            return Form1->ClientWidth() == width && Form1->ClientHeight() == height && Form1->Timer.Resting();
        })) << "SDL reads the new size and the game comes to rest again";
        const WindowContents shown = windowContents(*Form1);
        const tshoot none{};
        EXPECT_EQ(differingPixels(shown, freshDrawing(none, none)), 0);
    }
}

// A ball flying out of the reach of every view: each tick's drawing up to the first with the ball
// out of reach is drawn (the ball flies as it is drawn, and may show), the first one out of reach
// too, since the frame on screen was drawn while it could show; the ticks after it leave their
// drawing out. The window shows a fresh drawing of the world with no ball anywhere.
TEST_F(FramesOnScreen, ABallLeavingTheReachIsDrawnUntilAFrameIsDrawnWithItOutOfReach) {
    place(*rightPot, {90, 9.9f, 0});  // at the edge the ball leaves by, facing its way
    place(*leftPot, {0, -3, -3});
    *leftPot->shot = tshoot{};
    const float reach =
        static_cast<float>(reachFromTheSquare(static_cast<long double>(Form1->Width()) / Form1->Height()));
    *rightPot->shot = tshoot{9.9f + reach - 0.2f, 0, 90, 1};  // a tick flies it 0.06
    int within = 0, drawnOut = 0, leftOut = 0;
    for (int tick = 0; tick < 12; ++tick) {
        const bool out = outOfReachForGood(*rightPot->shot, Form1->Width(), Form1->Height());
        const bool drawn = Form1->showViews();
        if (!out) {
            EXPECT_TRUE(drawn) << "tick " << tick << ": the ball within reach";
            EXPECT_EQ(drawnOut + leftOut, 0) << "tick " << tick << ": out of reach for good, then back within";
            ++within;
        } else if (drawnOut == 0) {
            EXPECT_TRUE(drawn) << "tick " << tick << ": the first with the ball out of reach";
            ++drawnOut;
        } else {
            EXPECT_FALSE(drawn) << "tick " << tick << ": the window shows the frame with the ball out of reach";
            ++leftOut;
        }
    }
    EXPECT_EQ(within, 4);
    EXPECT_EQ(leftOut, 7);
    const WindowContents shown = windowContents(*Form1);
    EXPECT_EQ(differingPixels(shown, freshDrawing(tshoot{}, tshoot{})), 0);
}

// The frame economy asked directly, on the shown window: a picture swapped in by a pass that
// nothing interrupted is on screen, and a tick of that picture may leave its drawing out; a frame
// whose pass ran another pass inside it (as a box opened during a pass runs ticks) is not taken
// for its picture, whatever that other pass drew.
TEST_F(FramesOnScreen, AFrameWhosePassRanAnotherIsNotTakenForItsPicture) {
    auto swapIn = [](const platform::FramePass& pass) {
        platform::swapBuffers(Form1->GetDC());
        platform::notePresented(pass);
    };
    const platform::Scene a{{1, 2, 3}, false}, b{{4, 5, 6}, false};
    int drawn = 0;
    for (std::optional<platform::FramePass> pass; (pass = frameToDraw(a)) && drawn < 5; ++drawn)
        swapIn(*pass);
    ASSERT_LT(drawn, 5) << "a picture swapped in whole comes to be on screen";

    const std::optional<platform::FramePass> outer = frameToDraw(b);
    ASSERT_TRUE(outer);
    const std::optional<platform::FramePass> inner = frameToDraw(b);
    ASSERT_TRUE(inner);
    swapIn(*inner);
    swapIn(*outer);
    EXPECT_TRUE(frameToDraw(b)) << "the frame of the interrupted pass is drawn again";
}

// After a new size the renderer may have drawn the first frame swapped at another size than SDL's:
// only from the second frame swapped at the size on is the picture on screen.
TEST_F(FramesOnScreen, AfterANewSizeTheSecondFrameSwappedIsTheFirstOnScreen) {
    const platform::Scene a{{7, 8, 9}, false};
    ASSERT_TRUE(resizeBehindSDL(*Form1, 610, 430));
    ASSERT_TRUE(pumpUntil([] { return Form1->ClientWidth() == 610 && Form1->ClientHeight() == 430; }));
    for (int swapped = 0; swapped < 2; ++swapped) {
        const std::optional<platform::FramePass> pass = frameToDraw(a);
        ASSERT_TRUE(pass) << "after " << swapped << " frames swapped at the new size";
        platform::swapBuffers(Form1->GetDC());
        platform::notePresented(*pass);
    }
    EXPECT_FALSE(frameToDraw(a)) << "the second frame is on screen";
}

}  // namespace
