// The reach a ball must leave before it may stop unseen, against the views themselves: the ball
// drawn by the game's own code with the chase camera as the tick sets it up, in a real Mesa context,
// and what OpenGL's clipping to the view volume leaves of it. Along the sides of the square the
// teapots stand on and beyond its corners, for windows of several shapes: nothing is left of a ball
// at the reach in the view of any camera that a teapot on the square can have, and something of one
// a tick's flight within it in some camera's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "main/ball_reach.h"
#include "main/pot.h"
#include "main/shot.h"
#include "plain_drawing.h"
#include "support/gl_test.h"

namespace {

const float kEdge = 9.9f;  // the float nearest 9.9

struct Point {
    double x, z;
};

struct Window {
    int width, height;
};

// Whether a ball at (x, z), drawn as the game draws it, leaves anything in the view of a teapot at
// `pot` facing `heading` once OpenGL has clipped it to the view volume: the feedback mode returns what
// clipping leaves of each polygon, and a view is drawn from nothing else.
bool seen(Point pot, std::int32_t heading, Point ball, Window window) {
    Tpot teapot;
    teapot.x = static_cast<float>(pot.x);
    teapot.z = static_cast<float>(pot.z);
    teapot.angle = heading;
    chaseCamera(teapot, window.width, window.height);
    tshoot shot;
    shot.x = static_cast<float>(ball.x);
    shot.z = static_cast<float>(ball.z);
    static GLfloat feedback[1 << 16];
    glFeedbackBuffer(static_cast<GLsizei>(std::size(feedback)), GL_2D, feedback);
    glRenderMode(GL_FEEDBACK);
    shot.draw();
    const GLint values = glRenderMode(GL_RENDER);
    EXPECT_GE(values, 0) << "the feedback buffer is large enough";
    return values != 0;
}

Point onTheSquare(Point p) {
    const double edge = kEdge;
    return {std::clamp(p.x, -edge, edge), std::clamp(p.z, -edge, edge)};
}
bool inTheSquare(Point p) { return std::fabs(p.x) <= kEdge && std::fabs(p.z) <= kEdge; }

// Where a point `ahead` in front of a teapot facing `heading` and `side` to its right lies from it.
Point offset(std::int32_t heading, double ahead, double side) {
    const double a = heading / 180.0 * std::numbers::pi;
    return {ahead * std::sin(a) - side * std::cos(a), ahead * std::cos(a) + side * std::sin(a)};
}

// The point of a view's floor that lies farthest from its teapot, from the teapot: a corner of the
// far plane, 10 ahead of the camera and as far to the side `sign` as the field of view and the
// window's aspect allow.
Point farCorner(std::int32_t heading, Window window, int sign) {
    const double side = 10.0 * window.width / window.height * std::tan(22.5 / 180 * std::numbers::pi);
    return offset(heading, 10 - 0.4, sign * side);
}

double degrees(Point p) { return std::atan2(p.z, p.x) * 180 / std::numbers::pi; }

struct Direction {
    std::string what;
    Point nearest;  // the point of the square nearest the ball
    double angle;   // the way out from it, in degrees from +x towards +z
};

// Along two sides, and beyond two corners the way a far corner of a view points at a whole-degree
// heading nearest to the diagonal and to 20 degrees off a side: whole-degree headings leave gaps
// between the ways their far corners point, and the widest windows' are degrees wide.
std::vector<Direction> directionsFor(Window window) {
    std::vector<Direction> directions = {{"beside the side x = 9.9", {kEdge, 1.5}, 0},
                                         {"beside the side z = -9.9", {-2, -kEdge}, -90}};
    struct Corner {
        const char* what;
        Point corner;
        double wanted;
    };
    for (auto [what, corner, wanted] : {Corner{"beyond the corner 9.9, 9.9", {kEdge, kEdge}, 45},
                                        Corner{"beyond the corner -9.9, 9.9", {-kEdge, kEdge}, 160}}) {
        double best = 1000;
        for (std::int32_t heading = 0; heading < 360; ++heading)
            for (int sign : {-1, 1}) {
                const double angle = degrees(farCorner(heading, window, sign));
                if (std::fabs(angle - wanted) < std::fabs(best - wanted)) best = angle;
            }
        directions.push_back({what + std::string(" at ") + std::to_string(best) + " degrees", corner, best});
    }
    return directions;
}

const Window kWindows[] = {{1280, 720}, {1000, 1000}, {400, 1000}, {3200, 400}, {4000, 90}};

std::string describe(const Direction& d, Window w) {
    return d.what + ", window " + std::to_string(w.width) + " x " + std::to_string(w.height);
}

Point ballAt(const Direction& d, double distance) {
    const double a = d.angle / 180 * std::numbers::pi;
    return {d.nearest.x + distance * std::cos(a), d.nearest.z + distance * std::sin(a)};
}

double reachOf(Window window) {
    return static_cast<double>(reachFromTheSquare(static_cast<long double>(window.width) / window.height));
}

class BallReachAgainstTheViews : public GLTest {};

TEST_F(BallReachAgainstTheViews, ABallAtTheReachIsInNoViewOfAnyTeapotOnTheSquare) {
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> near(-2, 2), anywhere(-kEdge, kEdge);
    std::uniform_int_distribution<std::int32_t> anyHeading(0, 359);
    for (const Window& window : kWindows)
        for (const Direction& direction : directionsFor(window)) {
            SCOPED_TRACE(describe(direction, window));
            const Point ball = ballAt(direction, reachOf(window));
            // Each heading from the square's nearest point, and from the spot of the square that
            // brings either far corner of its view nearest the ball.
            for (std::int32_t heading = 0; heading < 360; ++heading) {
                ASSERT_FALSE(seen(direction.nearest, heading, ball, window)) << "heading " << heading;
                for (int sign : {-1, 1}) {
                    const Point corner = farCorner(heading, window, sign);
                    const Point pot = onTheSquare({ball.x - corner.x, ball.z - corner.z});
                    ASSERT_FALSE(seen(pot, heading, ball, window))
                        << "heading " << heading << " from " << pot.x << ", " << pot.z;
                }
            }
            // Teapots anywhere, most of them near the ball's side of the square.
            for (int i = 0; i < 600; ++i) {
                const Point pot = i % 3 ? onTheSquare({direction.nearest.x + near(random), direction.nearest.z +
                                                                                               near(random)})
                                        : Point{anywhere(random), anywhere(random)};
                const std::int32_t heading = anyHeading(random);
                ASSERT_FALSE(seen(pot, heading, ball, window))
                    << "heading " << heading << " from " << pot.x << ", " << pot.z;
            }
        }
}

// A tick's flight within the reach (0.06), the teapot on the square that has the ball on a far corner
// of its view sees it.
TEST_F(BallReachAgainstTheViews, ABallATickWithinTheReachIsInTheViewOfSomeTeapotOnTheSquare) {
    for (const Window& window : kWindows)
        for (const Direction& direction : directionsFor(window)) {
            SCOPED_TRACE(describe(direction, window));
            const Point ball = ballAt(direction, reachOf(window) - 0.06);
            int seenFrom = 0;
            for (std::int32_t heading = 0; heading < 360; ++heading)
                for (int sign : {-1, 1}) {
                    const Point corner = farCorner(heading, window, sign);
                    const Point pot{ball.x - corner.x, ball.z - corner.z};
                    if (inTheSquare(pot) && seen(pot, heading, ball, window)) ++seenFrom;
                }
            EXPECT_GT(seenFrom, 0);
        }
}

}  // namespace
