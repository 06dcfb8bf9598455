// Pictures of whole ticks on the game's hidden window (built by the environment of scene_test.cpp):
// which view shows the other teapot and where, a ball where it flies, and the floor's tiles on
// screen. Mesa keeps the back buffer through a swap, so a tick's picture is read back after it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chase_camera.h"
#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/process/random.h"
#include "scripted_input.h"
#include "support/desktop.h"
#include "support/teapot_skin.h"

namespace {

// A tick's picture, 0xRRGGBB, bottom row first as OpenGL reads it, with the outer size the tick
// drew for.
struct Picture {
    int width = 0, height = 0, outerWidth = 0, outerHeight = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where a view lies in the window, and where a point of the world shows in it.
struct View {
    int left, bottom, width, height;
    Matrix camera;
    // The pixel column and row of a world point, and whether it lies in front of the camera.
    std::optional<std::array<double, 2>> project(double x, double y, double z) const {
        double clip[4] = {};
        for (int r = 0; r < 4; ++r) clip[r] = camera[r] * x + camera[4 + r] * y + camera[8 + r] * z + camera[12 + r];
        if (clip[3] <= 0) return std::nullopt;
        return std::array<double, 2>{left + (clip[0] / clip[3] + 1) / 2 * width,
                                     bottom + (clip[1] / clip[3] + 1) / 2 * height};
    }
};

View viewOf(const Picture& picture, const Tpot& pot, bool right) {
    const int q = picture.outerHeight / 5, h = picture.outerWidth / 2;
    return {right ? h : 0, q, h, 3 * q,
            chaseCamera(pot.angle, pot.x, pot.z, static_cast<double>(picture.outerWidth) / picture.outerHeight)};
}

class TickPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        Form1->Timer.SetEnabled(false);  // ticks come from the test alone
        for (Tpot* pot : {rightPot, leftPot}) *pot->shot = tshoot{};
        platform::RandSeed = 0;
        const int width = 1200, height = 600;
        Form1->SetClientSize(width, height);
        ASSERT_TRUE(pumpUntil([&] { return Form1->ClientWidth() == width && Form1->ClientHeight() == height; }))
            << "the window never took its new size";
    }
    void TearDown() override { Form1->Timer.SetEnabled(true); }

    // Places both teapots, turned one degree short of their headings, and runs a tick in which both
    // turn onto them: a tick that moves something, and so draws a new picture.
    Picture tickAt(std::int32_t rightHeading, float rightX, float rightZ, std::int32_t leftHeading, float leftX,
                   float leftZ) {
        rightPot->angle = rightHeading + 1;
        rightPot->x = rightX, rightPot->z = rightZ;
        leftPot->angle = leftHeading + 1;
        leftPot->x = leftX, leftPot->z = leftZ;
        input_.play({{InputState::Right, InputState::Button3}, {}});
        Form1->TimerTimer(nullptr);

        Picture picture;
        picture.width = Form1->ClientWidth();
        picture.height = Form1->ClientHeight();
        picture.outerWidth = Form1->Width();
        picture.outerHeight = Form1->Height();
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(picture.width) * picture.height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
        return picture;
    }

    ScriptedInput input_;
    ScriptedInputInPlace inPlace_{Form1->ip, input_};
};

struct Placement {
    const char* name;
    std::int32_t rightHeading;
    float rightX, rightZ;
    std::int32_t leftHeading;
    float leftX, leftZ;
    bool rightViewShowsLeftTeapot, leftViewShowsRightTeapot;
};
void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

class OtherTeapot : public TickPicture, public ::testing::WithParamInterface<Placement> {};

// Away from its own teapot, which stands in the middle of the view just below the horizon, a view
// shows the other teapot's skin only where its chase camera puts that teapot, and only when the
// other lies in front of it, within the field of view and nearer than the far plane.
TEST_P(OtherTeapot, ShowsInAViewOnlyWhereItsChaseCameraPutsIt) {
    const Placement& c = GetParam();
    const Picture picture = tickAt(c.rightHeading, c.rightX, c.rightZ, c.leftHeading, c.leftX, c.leftZ);
    for (bool right : {true, false}) {
        const Tpot& own = right ? *rightPot : *leftPot;
        const Tpot& other = right ? *leftPot : *rightPot;
        const View view = viewOf(picture, own, right);
        const bool shows = right ? c.rightViewShowsLeftTeapot : c.leftViewShowsRightTeapot;
        // The own teapot, 0.4 ahead of the eye: well within a fifth of the view's width either side
        // of its middle, and between the horizon and the bottom of the view.
        const double middle = view.left + view.width / 2.0, horizon = view.bottom + view.height / 2.0;
        int count = 0;
        double columns = 0, rows = 0;
        for (int y = view.bottom; y < view.bottom + view.height; ++y)
            for (int x = view.left; x < view.left + view.width; ++x) {
                const bool ownPlace = std::abs(x + 0.5 - middle) < view.width / 5.0 && y + 0.5 < horizon - view.height / 20.0;
                if (ownPlace || !isTeapotSkin(picture.at(x, y))) continue;
                ++count, columns += x + 0.5, rows += y + 0.5;
            }
        SCOPED_TRACE(right ? "the right view" : "the left view");
        if (!shows) {
            EXPECT_EQ(count, 0);
            continue;
        }
        const auto expected = view.project(other.x, 0.035, other.z);
        ASSERT_TRUE(expected);
        EXPECT_GT(count, 30);
        EXPECT_NEAR(columns / count, (*expected)[0], 6);
        EXPECT_NEAR(rows / count, (*expected)[1], 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, OtherTeapot,
    ::testing::Values(
        // At launch each stands far behind, or off beside and beyond the far plane of, the other.
        Placement{"AtLaunch", 0, 5, 5, 0, -5, -5, false, false},
        Placement{"FacingEachOtherOffToOneSide", 0, 0, 0, 180, 1.2f, 2.5f, true, true},
        Placement{"OneBehindTheOther", 0, 0, 0, 0, -0.8f, -2, false, true},
        Placement{"AcrossTheFarPlane", 0, 0, 0, 0, 1.2f, 10.5f, false, false},
        Placement{"TurnedAside", 90, 0, 0, -90, 2, -0.7f, true, true}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

// A ball in flight ahead of the right teapot shows in the right view where it stands after its
// step in that view's pass, in its plain colour.
TEST_F(TickPicture, ShowsABallInFlightWhereItStandsInItsColour) {
    rightPot->shot->x = 0.25f;
    rightPot->shot->z = 1.0f;
    rightPot->shot->active = 1;
    const Picture picture = tickAt(0, 0, 0, 0, -5, -5);
    const View view = viewOf(picture, *rightPot, true);
    const auto expected = view.project(0.25, 0.05, 1.03);
    ASSERT_TRUE(expected);
    int count = 0;
    double columns = 0, rows = 0;
    for (int y = view.bottom; y < view.bottom + view.height; ++y)
        for (int x = view.left; x < view.left + view.width; ++x) {
            const std::uint32_t p = picture.at(x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (std::abs(r - 230) > 1 || std::abs(g - 128) > 1 || std::abs(b - 128) > 1) continue;
            ++count, columns += x + 0.5, rows += y + 0.5;
        }
    ASSERT_GT(count, 10);
    EXPECT_NEAR(columns / count, (*expected)[0], 1.5);
    EXPECT_NEAR(rows / count, (*expected)[1], 1.5);
}

// Spots to look at the floor from: both teapots with their headings (0 or 180 degrees, and a
// quarter turned from there, so that the rows cross the grout lines of either direction), chosen so that the patches of floor measured, just ahead of
// each eye, lie in every quarter of the floor and in both halves of its quad on either side of the
// diagonal from (-10, -10) to (10, 10).
struct FloorSpots {
    const char* name;
    std::int32_t rightHeading;
    float rightX, rightZ;
    std::int32_t leftHeading;
    float leftX, leftZ;
};
void PrintTo(const FloorSpots& c, std::ostream* out) { *out << c.name; }

class FloorTiles : public TickPicture, public ::testing::WithParamInterface<FloorSpots> {};

// The floor image repeats 200 times over the floor's 20 units, and each repeat holds two slabs
// across: seen from a camera level at height 0.1, a screen row y (from the view's middle, in
// halves of the view's height) crosses the floor's grout lines (sin 0 at heading 0) every
// 0.05 units, that is every (view width / 4) * y / aspect pixels, wherever on the floor it is.
TEST_P(FloorTiles, ShowTheGroutEveryTwentiethOfAUnitWhereverTheyAreSeen) {
    const FloorSpots& c = GetParam();
    // Along the grout lines of one direction, then turned a quarter, of the other.
    for (int turn : {0, 90}) {
        const Picture picture = tickAt(c.rightHeading + turn, c.rightX, c.rightZ, c.leftHeading + turn, c.leftX, c.leftZ);
        for (bool right : {true, false}) {
            SCOPED_TRACE((right ? "the right view, turned " : "the left view, turned ") + std::to_string(turn));
            const View view = viewOf(picture, right ? *rightPot : *leftPot, right);
            const double aspect = static_cast<double>(picture.outerWidth) / picture.outerHeight;
            int rowsMeasured = 0;
            // Rows below the own teapot's foot, where the floor runs across the whole view.
            for (double below = 0.78; below < 0.97; below += 0.03) {
                const int y = static_cast<int>(view.bottom + view.height / 2.0 * (1 - below));
                const double rowBelow = (view.bottom + view.height / 2.0 - (y + 0.5)) / (view.height / 2.0);
                const double expected = view.width / 4.0 * rowBelow / aspect;
                // Grout: the darkest pixel of its neighbourhood, well darker than the brightest
                // there (the slabs differ in tone, and so does the grout's contrast with them).
                std::vector<int> red;
                for (int x = view.left; x < view.left + view.width; ++x) red.push_back(static_cast<int>(picture.at(x, y) >> 16));
                const int reach = static_cast<int>(expected / 4);
                std::vector<double> centres;
                for (int x = reach; x + reach < static_cast<int>(red.size()); ++x) {
                    const int highest = *std::max_element(red.begin() + x - reach, red.begin() + x + reach + 1);
                    // The first of the neighbourhood's darkest pixels.
                    const bool darkest = red[x] <= *std::min_element(red.begin() + x, red.begin() + x + reach + 1) &&
                                   red[x] < *std::min_element(red.begin() + x - reach, red.begin() + x);
                    if (darkest && highest - red[x] >= 25) centres.push_back(x + 0.5);
                }
                if (centres.size() < 3) continue;  // a row along a grout line, or between
                std::vector<double> gaps;
                for (std::size_t i = 1; i < centres.size(); ++i) gaps.push_back(centres[i] - centres[i - 1]);
                std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
                EXPECT_NEAR(gaps[gaps.size() / 2], expected, 0.04 * expected) << "row " << y;
                ++rowsMeasured;
            }
            EXPECT_GE(rowsMeasured, 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spots, FloorTiles,
    ::testing::Values(
        // On the diagonal, where the launch puts them.
        FloorSpots{"AtLaunch", 0, 5, 5, 0, -5, -5},
        // The quarters wholly in one half each: x < 0 < z, and z < 0 < x.
        FloorSpots{"OffQuarters", 180, -5, 5, 0, 5, -5},
        // The quarter of positive x and z, on either side of the diagonal.
        FloorSpots{"BothHalvesOfThePositiveQuarter", 0, 7, 2, 180, 2, 7},
        // The quarter of negative x and z, on either side of the diagonal.
        FloorSpots{"BothHalvesOfTheNegativeQuarter", 0, -2, -7, 180, -7, -2}),
    [](const ::testing::TestParamInfo<FloorSpots>& info) { return std::string(info.param.name); });

}  // namespace
