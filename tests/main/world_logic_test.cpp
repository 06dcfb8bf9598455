// The duel's rules without a window: moves, clamps, turns, the ball's flight, the hit rule and the
// random placement after a hit.
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>

#include "main/hit_rule.h"
#include "main/pot.h"
#include "main/shot.h"
#include "platform/process/random.h"

namespace {

const float kEdge = 9.9f;  // the float nearest 9.9

struct StepCase {
    std::int32_t angle;
    float forwardX, forwardZ;  // after one step forward from (1, 2)
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << "heading " << c.angle; }


class TeapotStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TeapotStep, GoesAlongTheHeadingAndBackAgain) {
    const StepCase& c = GetParam();
    Tpot pot;
    pot.x = 1;
    pot.z = 2;
    pot.angle = c.angle;
    pot.moveForward();
    EXPECT_FLOAT_EQ(pot.x, c.forwardX);
    EXPECT_FLOAT_EQ(pot.z, c.forwardZ);
    pot.moveBackward();
    EXPECT_NEAR(pot.x, 1.0f, 1e-6f);
    EXPECT_NEAR(pot.z, 2.0f, 1e-6f);
    EXPECT_EQ(pot.angle, c.angle);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, TeapotStep,
    ::testing::Values(StepCase{0, 1.0f, 2.02f}, StepCase{90, 1.02f, 2.0f}, StepCase{180, 1.0f, 1.98f},
                      StepCase{270, 0.98f, 2.0f}, StepCase{-90, 0.98f, 2.0f},
                      StepCase{45, 1.0141421356f, 2.0141421356f}, StepCase{360, 1.0f, 2.02f},
                      StepCase{720 + 30, 1.01f, 2.0173205081f}));

TEST(TeapotStep, HeadingZeroLeavesXExactlyAsItWas) {
    // sin 0 is exactly 0 and cos 90 degrees is below float resolution: no drift across the axis.
    Tpot pot;
    pot.x = 0.3f;
    for (int i = 0; i < 100; ++i) pot.moveForward();
    EXPECT_EQ(pot.x, 0.3f);
    pot.angle = 90;
    pot.z = 0.7f;
    for (int i = 0; i < 100; ++i) pot.moveBackward();
    EXPECT_EQ(pot.z, 0.7f);
}

TEST(TeapotClamp, HoldsAtTheFloatNearest9Point9AndSlidesAlongTheEdge) {
    Tpot pot;
    pot.x = kEdge;
    pot.z = 3;
    pot.angle = 90;
    for (int i = 0; i < 10; ++i) {
        pot.moveForward();
        pot.clamp();
    }
    EXPECT_EQ(pot.x, kEdge);
    EXPECT_EQ(pot.z, 3.0f);

    Tpot slider;
    slider.z = kEdge;
    slider.angle = 45;
    slider.moveForward();
    slider.clamp();
    EXPECT_EQ(slider.z, kEdge);
    EXPECT_FLOAT_EQ(slider.x, 0.0141421356f);
}

TEST(TeapotClamp, CatchesEveryWayOut) {
    struct Case {
        float x, z, clampedX, clampedZ;
    } cases[] = {
        {10, 0, kEdge, 0},         {-10, 0, -kEdge, 0},  {0, 10, 0, kEdge},
        {0, -10, 0, -kEdge},       {20, -20, kEdge, -kEdge}, {9.5f, -9.5f, 9.5f, -9.5f},
        {NAN, NAN, kEdge, kEdge},  // not below or equal 9.9: put on the edge
    };
    for (const Case& c : cases) {
        Tpot pot;
        pot.x = c.x;
        pot.z = c.z;
        pot.clamp();
        EXPECT_EQ(pot.x, c.clampedX) << c.x << "," << c.z;
        EXPECT_EQ(pot.z, c.clampedZ) << c.x << "," << c.z;
    }
}

TEST(TeapotTurn, BothTurnsInOneTickCancelAndHeadingsWrapWithoutOverflow) {
    Tpot pot;
    pot.angle = 17;
    pot.turnRight();
    pot.turnLeft();
    EXPECT_EQ(pot.angle, 17);
    pot.turnRight();
    EXPECT_EQ(pot.angle, 16);

    pot.angle = INT_MIN;
    pot.turnRight();
    EXPECT_EQ(pot.angle, INT_MAX);
    pot.turnLeft();
    EXPECT_EQ(pot.angle, INT_MIN);
}

TEST(Ball, FireSnapsItBackToTheTeapotBitForBit) {
    Tpot pot;
    pot.x = 1.2345678f;
    pot.z = -7.654321f;
    pot.angle = 123457;
    tshoot ball;
    ball.x = 500;
    ball.z = -500;
    ball.angle = 3;
    ball.active = 1;
    ball.fire(pot);
    EXPECT_EQ(ball.x, pot.x);
    EXPECT_EQ(ball.z, pot.z);
    EXPECT_EQ(ball.angle, pot.angle);
    EXPECT_EQ(ball.active, 1);
    ball.clear();
    EXPECT_EQ(ball.active, 0);
}

TEST(Ball, AdvancesByThreeHundredthsAlongItsOwnHeading) {
    tshoot ball;
    ball.angle = 0;
    ball.advance();
    EXPECT_FLOAT_EQ(ball.z, 0.03f);
    EXPECT_EQ(ball.x, 0.0f);
    ball.angle = -90;
    ball.advance();
    EXPECT_FLOAT_EQ(ball.x, -0.03f);
}

TEST(Ball, ThatMissesFliesOnForEver) {
    Tpot target;
    target.x = 0;
    target.z = 1;
    tshoot ball;
    ball.x = 0.07f;  // its line passes 0.07 from the teapot: never within the radius
    ball.active = 1;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(hits(ball, target)) << "step " << i;
        ball.advance();
    }
    EXPECT_GT(ball.z, 59.0f) << "far off the floor and still going";
    EXPECT_EQ(ball.active, 1);
}

TEST(HitRule, IsStrictlyBelowTheRadiusFromTheStoredFloats) {
    const float radius = 0.067f;  // just above 0.067, since 0.067 has no exact float
    struct Case {
        float ballX, ballZ;
        bool hit;
    } cases[] = {
        {0, 0, true},
        {radius, 0, false},                                 // reads as 0.067: no hit
        {std::nextafter(radius, 0.0f), 0, true},            // the float just below: a hit
        {0, -radius, false},
        {0.04737f, 0.04737f, true},                         // 0.06699 on the diagonal, just inside
        {0.04738f, 0.04738f, false},                        // 0.06701, just outside
        {-100, 100, false},
    };
    Tpot pot;
    for (const Case& c : cases) {
        tshoot ball;
        ball.x = c.ballX;
        ball.z = c.ballZ;
        EXPECT_EQ(hits(ball, pot), c.hit) << c.ballX << "," << c.ballZ << " at distance "
                                          << static_cast<double>(distanceBetween(ball, pot));
    }
}

TEST(HitRule, ADistanceOfExactlyTheRadiusIsNoHit) {
    // Positions whose distance, computed from the stored floats in extended precision, comes out at
    // exactly 0.067; the tiny ball coordinates tune it to the last bit of the long double.
    struct Case {
        float potX, potZ, ballX, ballZ;
        int againstRadius;  // the sign of distance - 0.067
        bool hit;
    } cases[] = {
        {0x1.47ae14p-5f, 0x1.b850b4p-5f, -0x1.785p-57f, 0x1.08ef82p-31f, 0, false},
        {0x1.47ae14p-5f, 0x1.b850b4p-5f, 0, 0x1.08ef82p-31f, -1, true},           // a hair closer
        {0x1.47ae14p-5f, 0x1.b850b4p-5f, -0x1.8p-55f, 0x1.08ef82p-31f, +1, false},  // a hair farther
        // The same spot mirrored onto the other side of the ball.
        {-0x1.47ae14p-5f, -0x1.b850b4p-5f, 0x1.785p-57f, -0x1.08ef82p-31f, 0, false},
    };
    for (const Case& c : cases) {
        Tpot pot;
        pot.x = c.potX;
        pot.z = c.potZ;
        tshoot ball;
        ball.x = c.ballX;
        ball.z = c.ballZ;
        long double d = distanceBetween(ball, pot);
        ASSERT_EQ((d > 0.067L) - (d < 0.067L), c.againstRadius) << "distance - 0.067 = " << d - 0.067L;
        EXPECT_EQ(hits(ball, pot), c.hit) << "distance - 0.067 = " << d - 0.067L;
    }
}

TEST(HitReaction, ClearsTheBallAndPlacesTheTeapotOnTheRunsFixedSpots) {
    platform::RandSeed = 0;
    const float spots[][2] = {{-9, -9}, {6, -6}, {-5, 3}};
    for (const auto& spot : spots) {
        Tpot pot;
        pot.x = 4.5f;
        pot.z = 4.5f;
        tshoot ball;
        ball.active = 1;
        hitReaction(ball, pot);
        EXPECT_EQ(ball.active, 0);
        EXPECT_EQ(pot.x, spot[0]);
        EXPECT_EQ(pot.z, spot[1]);
    }
}

TEST(RandomGenerator, DrawsEveryValueBelowTheRangeAndNothingElse) {
    platform::RandSeed = 0;
    int seen[18] = {};
    for (int i = 0; i < 18000; ++i) {
        int r = platform::Random(18);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 18);
        ++seen[r];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    platform::RandSeed = 0;
}

}  // namespace

namespace {

// The game's rules rely on the floating-point set-up that runs before main in every program built
// on the platform; this test reads the control word itself, so that nothing here pulls that set-up
// in by name.
TEST(FloatingPointSetUp, IsInPlaceForTheGameCode) {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    EXPECT_EQ(cw & ~0x40, 0x133F) << "bit 6 is reserved and reads as 1";
}

}  // namespace
