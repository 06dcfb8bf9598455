// The frame tick on the game's own window, built as at launch and shown in its restored state, with
// a real Mesa context: the viewport and chase camera each view is drawn with, the order in which the tick reads
// its two polls, and the resize handler. This program links the tick with a scene routine of its
// own, which records the GL state and the world as each view hands them over, and feeds the input
// component from a scripted device.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

#include "chase_camera.h"
#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "scripted_input.h"
#include "support/desktop.h"
#include "support/hidden_game.h"

namespace {

struct Pose {
    std::int32_t angle;
    float x, z;
    float ballX, ballZ;
    std::int32_t ballAngle;
    std::uint8_t active;
    bool operator==(const Pose&) const = default;
};
void PrintTo(const Pose& p, std::ostream* out) {
    *out << "heading " << p.angle << " at (" << p.x << ", " << p.z << "), ball " << int(p.active) << " at ("
         << p.ballX << ", " << p.ballZ << ") heading " << p.ballAngle;
}

Pose poseOf(const Tpot& pot) {
    return {pot.angle, pot.x, pot.z, pot.shot->x, pot.shot->z, pot.shot->angle, pot.shot->active};
}

// What the scene routine found when a view called it.
struct ViewSeen {
    std::array<GLint, 4> viewport;
    Matrix projection, modelview;
    GLint matrixMode;
    Pose right, left;
};
std::vector<ViewSeen> viewsSeen;

// Shown in its restored state, so that the window manager's frame makes its outer size differ
// from its client size.
const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR, [] { ASSERT_TRUE(showRestored(*Form1)); });

}  // namespace

void TForm1::drawscene() {
    ViewSeen v{};
    glGetIntegerv(GL_VIEWPORT, v.viewport.data());
    glGetDoublev(GL_PROJECTION_MATRIX, v.projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, v.modelview.data());
    glGetIntegerv(GL_MATRIX_MODE, &v.matrixMode);
    v.right = poseOf(*rightPot);
    v.left = poseOf(*leftPot);
    viewsSeen.push_back(v);
}

namespace {

Matrix chaseCamera(const Pose& pot, double aspect) { return ::chaseCamera(pot.angle, pot.x, pot.z, aspect); }

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void expectMatrixNear(const Matrix& actual, const Matrix& expected, const char* what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 2e-5 * (1 + std::abs(expected[i]))) << what << ", element " << i;
}

// The game window with the scripted device in place of the keyboard and joystick, and the world as
// the set-up leaves it.
class Tick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        Form1->Timer.SetEnabled(false);  // ticks come from the test alone
        for (Tpot* pot : {rightPot, leftPot}) {
            pot->angle = 0;
            *pot->shot = tshoot{};
        }
        // The window shows the frame of another picture, so that the tick under test draws even
        // when nothing moves in it (a tick may leave out a picture that is already on screen).
        rightPot->angle = 360;
        Form1->TimerTimer(nullptr);
        rightPot->angle = 0;
        rightPot->x = rightPot->z = 5;
        leftPot->x = leftPot->z = -5;
        viewsSeen.clear();
    }
    void TearDown() override { Form1->Timer.SetEnabled(true); }

    // Resizes the client area and waits until the window has the new size.
    static bool resize(int width, int height) {
        Form1->SetClientSize(width, height);
        return pumpUntil([&] { return Form1->ClientWidth() == width && Form1->ClientHeight() == height; });
    }

    ScriptedInput input_;
    ScriptedInputInPlace inPlace_{Form1->ip, input_};
};

struct ViewCase {
    int clientWidth, clientHeight;
    std::int32_t rightHeading, leftHeading;
    float rightX, rightZ, leftX, leftZ;
};
void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.clientWidth << "x" << c.clientHeight << ", headings " << c.rightHeading << " and " << c.leftHeading;
}

class TickViews : public Tick, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TickViews, EachViewGetsItsViewportAndTheChaseCameraOfItsTeapot) {
    const ViewCase& c = GetParam();
    ASSERT_TRUE(resize(c.clientWidth, c.clientHeight));
    // Both teapots turn into the headings of the case during the tick, so it draws a new picture.
    rightPot->angle = c.rightHeading + 1;
    leftPot->angle = c.leftHeading + 1;
    rightPot->x = c.rightX, rightPot->z = c.rightZ;
    leftPot->x = c.leftX, leftPot->z = c.leftZ;
    input_.play({{InputState::Right, InputState::Button3}, {}});

    Form1->TimerTimer(nullptr);

    ASSERT_EQ(viewsSeen.size(), 2u);
    // The views follow the window's outer size, frame included.
    const int W = Form1->Width(), H = Form1->Height(), q = H / 5, h = W / 2;
    EXPECT_EQ(viewsSeen[0].viewport, (std::array<GLint, 4>{h, q, h, 3 * q})) << "the right view";
    EXPECT_EQ(viewsSeen[1].viewport, (std::array<GLint, 4>{0, q, h, 3 * q})) << "the left view";
    const double aspect = static_cast<double>(W) / H;
    expectMatrixNear(viewsSeen[0].projection, chaseCamera(poseOf(*rightPot), aspect), "behind the right teapot");
    expectMatrixNear(viewsSeen[1].projection, chaseCamera(poseOf(*leftPot), aspect), "behind the left teapot");
    for (const ViewSeen& v : viewsSeen) {
        EXPECT_EQ(v.matrixMode, GL_PROJECTION);
        EXPECT_EQ(v.modelview, kIdentity) << "every transform is made on the projection matrix";
    }
    EXPECT_EQ(rightPot->angle, c.rightHeading);
    EXPECT_EQ(leftPot->angle, c.leftHeading);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndHeadings, TickViews,
    ::testing::Values(ViewCase{640, 480, 0, 0, 5, 5, -5, -5}, ViewCase{449, 291, 90, -90, -2.5f, 7.25f, 9.9f, -9.9f},
                      ViewCase{1000, 300, 37, 200, 0, 0, 1, 1}, ViewCase{300, 700, -725, 1000000, 3, -4, -6, 2}));

struct PollCase {
    const char* name;
    TInputStates first, second;  // what the device holds at the tick's first and second poll
    Pose right, left;            // after the tick
};
void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }

constexpr Pose kRightAtLaunch{0, 5, 5, 0, 0, 0, 0}, kLeftAtLaunch{0, -5, -5, 0, 0, 0, 0};

class TickPolls : public Tick, public ::testing::WithParamInterface<PollCase> {};

// The right-hand player and the left-hand player's turns act on the first poll; the left-hand
// player's moves and fire on the second; both views are drawn after all of it.
TEST_P(TickPolls, EachStepActsOnThePollBeforeIt) {
    const PollCase& c = GetParam();
    input_.play({c.first, c.second});

    Form1->TimerTimer(nullptr);

    EXPECT_EQ(poseOf(*rightPot), c.right);
    EXPECT_EQ(poseOf(*leftPot), c.left);
    ASSERT_EQ(viewsSeen.size(), 2u);
    for (const ViewSeen& v : viewsSeen) {
        EXPECT_EQ(v.right, c.right) << "both views come after every input of the tick";
        EXPECT_EQ(v.left, c.left);
    }
    const double aspect = static_cast<double>(Form1->Width()) / Form1->Height();
    expectMatrixNear(viewsSeen[0].projection, chaseCamera(c.right, aspect), "behind the right teapot");
    expectMatrixNear(viewsSeen[1].projection, chaseCamera(c.left, aspect), "behind the left teapot");
}

using S = InputState;
// The left teapot after one step forward from its start at heading 1.
const float kLeftXAfterStep = static_cast<float>(-5 + std::sin(1 / 180.0L * std::numbers::pi_v<long double>) * 0.02L);
const float kLeftZAfterStep = static_cast<float>(-5 + std::cos(1 / 180.0L * std::numbers::pi_v<long double>) * 0.02L);

INSTANTIATE_TEST_SUITE_P(
    Steps, TickPolls,
    ::testing::Values(
        PollCase{"RightTurnsOnTheFirst", {S::Right}, {}, {-1, 5, 5, 0, 0, 0, 0}, kLeftAtLaunch},
        PollCase{"RightTurnsLeftOnTheFirst", {S::Left}, {}, {1, 5, 5, 0, 0, 0, 0}, kLeftAtLaunch},
        PollCase{"RightMovesAndFiresOnTheFirst", {S::Up, S::Button5}, {}, {0, 5, 5.02f, 5, 5.02f, 0, 1}, kLeftAtLaunch},
        PollCase{"RightBacksOnTheFirst", {S::Down}, {}, {0, 5, 4.98f, 0, 0, 0, 0}, kLeftAtLaunch},
        PollCase{"RightIgnoresTheSecond", {}, {S::Right, S::Left, S::Up, S::Button5}, kRightAtLaunch, kLeftAtLaunch},
        PollCase{"LeftTurnsOnTheFirst", {S::Button3}, {}, kRightAtLaunch, {-1, -5, -5, 0, 0, 0, 0}},
        PollCase{"LeftTurnIgnoresTheSecond", {}, {S::Button3}, kRightAtLaunch, kLeftAtLaunch},
        PollCase{"LeftTurnsLeftOnTheFirstMovesOnTheSecond", {S::Button4}, {S::Button4, S::Button1}, kRightAtLaunch,
                 {1, kLeftXAfterStep, kLeftZAfterStep, 0, 0, 0, 0}},
        PollCase{"LeftMovesAndFiresOnTheSecond", {}, {S::Button1, S::Button6}, kRightAtLaunch,
                 {0, -5, -4.98f, -5, -4.98f, 0, 1}},
        PollCase{"LeftBacksOnTheSecond", {}, {S::Button2}, kRightAtLaunch, {0, -5, -5.02f, 0, 0, 0, 0}},
        PollCase{"LeftMoveAndFireIgnoreTheFirst", {S::Button1, S::Button2, S::Button6}, {}, kRightAtLaunch,
                 kLeftAtLaunch}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

struct SizeCase {
    int clientWidth, clientHeight;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.clientWidth << "x" << c.clientHeight; }

class Resize : public Tick, public ::testing::WithParamInterface<SizeCase> {};

// A size change sets the viewport to the whole client area and resets the projection, leaving the
// matrix mode at projection.
TEST_P(Resize, SetsTheViewportToTheClientAreaAndResetsTheProjection) {
    const SizeCase& c = GetParam();
    struct Seen {
        std::array<GLint, 4> viewport;
        Matrix projection;
        GLint mode;
    };
    std::optional<Seen> seen;
    auto handler = Form1->OnResize;
    Form1->OnResize = [&](platform::TObject* sender) {
        handler(sender);
        Seen s{};
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
        glGetIntegerv(GL_MATRIX_MODE, &s.mode);
        seen = s;
    };
    glViewport(1, 2, 3, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);

    Form1->SetClientSize(c.clientWidth, c.clientHeight);
    bool handled = pumpUntil([&] {
        return seen && Form1->ClientWidth() == c.clientWidth && Form1->ClientHeight() == c.clientHeight;
    });
    Form1->OnResize = handler;
    ASSERT_TRUE(handled) << "the size change reached the resize handler";
    EXPECT_EQ(seen->viewport, (std::array<GLint, 4>{0, 0, c.clientWidth, c.clientHeight}));
    EXPECT_EQ(seen->projection, kIdentity);
    EXPECT_EQ(seen->mode, GL_PROJECTION);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize, ::testing::Values(SizeCase{640, 480}, SizeCase{450, 290}, SizeCase{301, 777}));

}  // namespace
