// Where a ball in flight can no longer be seen or hit, without a window: the reach from the square
// the teapots stand on, just inside and just outside it, flying out, along or back, along an axis, on
// the diagonal and at the square's corners, for windows of several shapes; and that a ball the rule
// lets go stays out of reach at every step it flies from then on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>

#include "main/ball_reach.h"
#include "main/shot.h"

namespace {

const float kEdge = 9.9f;  // the float nearest 9.9: the teapots' square

// The reach of a 16:9 window (1280 x 720): the far plane's corner, 9.6 ahead of a teapot and
// 10 x 16/9 x tan 22.5 degrees to its side, is 12.099 from it; the ball's radius comes on top.
// A tick flies a ball 0.06, so these lie a tick inside and a tick outside.
constexpr float kInside = 12.05f, kOutside = 12.17f;

struct ReachCase {
    const char* what;
    float x, z;
    std::int32_t heading;
    int width, height;
    bool outOfReach;
};
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.what; }

class BallReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(BallReach, IsLeftOnlyBeyondTheReachOfEveryViewAndNeverNearer) {
    const ReachCase& c = GetParam();
    tshoot ball;
    ball.x = c.x;
    ball.z = c.z;
    ball.angle = c.heading;
    ball.active = 1;
    EXPECT_EQ(outOfReachForGood(ball, c.width, c.height), c.outOfReach);
}

const float kDiagonalInside = kEdge + kInside / std::numbers::sqrt2_v<float>;
const float kDiagonalOutside = kEdge + kOutside / std::numbers::sqrt2_v<float>;

INSTANTIATE_TEST_SUITE_P(
    Cases, BallReach,
    ::testing::Values(
        // Along an axis.
        ReachCase{"beyond the reach in +x, flying on", kEdge + kOutside, 0, 90, 1280, 720, true},
        ReachCase{"within the reach in +x, flying away", kEdge + kInside, 0, 90, 1280, 720, false},
        ReachCase{"beyond the reach in +x, flying back", kEdge + kOutside, 0, 270, 1280, 720, false},
        ReachCase{"beyond the reach in -z, flying on", 0, -kEdge - kOutside, 180, 1280, 720, true},
        ReachCase{"beyond the reach in -z, flying back", 0, -kEdge - kOutside, 0, 1280, 720, false},
        ReachCase{"beyond the reach in -x, flying on, a turn later", -kEdge - kOutside, 1, 270 + 360, 1280, 720,
                  true},
        // Flying along the square, beside it: x stays (sin 0 is 0), or a step of a hair leaves it.
        ReachCase{"beyond the reach in +x, flying along +z", kEdge + kOutside, 3, 0, 1280, 720, true},
        ReachCase{"beyond the reach in +x, flying along -z", kEdge + kOutside, 3, 180, 1280, 720, true},
        ReachCase{"beyond the reach in +x, drifting off in z", kEdge + kOutside, 3, 89, 1280, 720, true},
        ReachCase{"beyond the reach in +x, drifting back in x", kEdge + kOutside, 3, 271, 1280, 720, false},
        // On the diagonal beyond a corner.
        ReachCase{"beyond the reach of the corner, flying out", kDiagonalOutside, kDiagonalOutside, 45, 1280, 720,
                  true},
        ReachCase{"within the reach of the corner, flying out", kDiagonalInside, kDiagonalInside, 45, 1280, 720,
                  false},
        ReachCase{"beyond the reach of the corner, flying back", kDiagonalOutside, kDiagonalOutside, 225, 1280, 720,
                  false},
        ReachCase{"beyond the reach of the corner, out in x but back in z", kDiagonalOutside, kDiagonalOutside, 135,
                  1280, 720, false},
        ReachCase{"beyond the reach of the corner in -x -z, flying out", -kDiagonalOutside, -kDiagonalOutside, 225,
                  1280, 720, true},
        // Level with the square's edge: on it counts as inside the band, a hair beyond as outside.
        ReachCase{"beyond in +x level with the edge, flying in along z", kEdge + kOutside, kEdge, 135, 1280, 720,
                  true},
        ReachCase{"beyond in +x a hair past the edge, flying in along z", kEdge + kOutside,
                  std::nextafter(kEdge, 100.0f), 135, 1280, 720, false},
        ReachCase{"beyond in +x a hair past the edge, flying out along z", kEdge + kOutside,
                  std::nextafter(kEdge, 100.0f), 45, 1280, 720, true},
        // Windows of other shapes: a wide one sees farther to the sides, a tall one less far.
        ReachCase{"beyond a 16:9 window's reach, within a wide one's", kEdge + kOutside, 0, 90, 3200, 400, false},
        ReachCase{"beyond a wide window's reach (8:1, 34.5)", kEdge + 34.6f, 0, 90, 3200, 400, true},
        ReachCase{"within a wide window's reach", kEdge + 34.4f, 0, 90, 3200, 400, false},
        ReachCase{"beyond a square window's reach (10.46)", kEdge + 10.52f, 0, 90, 1000, 1000, true},
        ReachCase{"within a square window's reach", kEdge + 10.40f, 0, 90, 1000, 1000, false},
        ReachCase{"beyond a tall window's reach (2:5, 9.75)", kEdge + 9.81f, 0, 90, 400, 1000, true},
        ReachCase{"within a tall window's reach", kEdge + 9.69f, 0, 90, 400, 1000, false},
        ReachCase{"a window with no height", kEdge + 1000, 0, 90, 1280, 0, false},
        ReachCase{"a window with no width", kEdge + 1000, 0, 90, 0, 720, false},
        // Over the floor.
        ReachCase{"over the square", 3, -4, 90, 1280, 720, false},
        ReachCase{"nowhere", std::numeric_limits<float>::quiet_NaN(), 0, 90, 1280, 720, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return "case" + std::to_string(info.index); });

// How far a ball lies from the square, in extended precision.
long double distanceFromTheSquare(const tshoot& ball) {
    auto gap = [](float c) { return std::max(0.0L, std::fabs(static_cast<long double>(c)) - kEdge); };
    return std::hypot(gap(ball.x), gap(ball.z));
}

// Balls fired from anywhere on the square, any way: each flies until the rule lets it go, and from
// then on it is out of reach at every step, its distance from the square never shrinking.
TEST(BallReachForGood, HoldsAtEveryStepOfTheFlightAfter) {
    std::mt19937 random(20270103);
    std::uniform_real_distribution<float> spot(-kEdge, kEdge);
    std::uniform_int_distribution<std::int32_t> heading(-1080, 1080);
    const std::int32_t awkward[] = {0, 1, 45, 89, 90, 91, 179, 180, 181, 269, 270, 271, 359, 360, -1, -179};
    for (int i = 0; i < 200; ++i) {
        tshoot ball;
        ball.x = i % 5 ? spot(random) : (i % 2 ? kEdge : -kEdge);
        ball.z = spot(random);
        ball.angle = i < 16 ? awkward[i] : heading(random);
        ball.active = 1;
        int steps = 0;
        while (!outOfReachForGood(ball, 1280, 720)) {
            ASSERT_LT(++steps, 2000) << "heading " << ball.angle << ": never out of reach";
            ball.advance();
        }
        EXPECT_GT(distanceFromTheSquare(ball), 12.1L);
        for (int step = 0; step < 5000; ++step) {
            const long double before = distanceFromTheSquare(ball);
            ball.advance();
            ASSERT_GE(distanceFromTheSquare(ball), before) << "heading " << ball.angle << ", step " << step;
            ASSERT_TRUE(outOfReachForGood(ball, 1280, 720)) << "heading " << ball.angle << ", step " << step;
        }
    }
}

}  // namespace
