// How a teapot and a ball are drawn, seen through cameras of the test's own on a real Mesa context:
// where the teapot's spout points, how high it stands, its colour and its skin; the ball's colour,
// size and height.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <ostream>

#include "main/pot.h"
#include "main/shot.h"
#include "support/gl_test.h"
#include "texture/texture.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack = {0, 0, 0};

// A skin of one colour, so that every pixel of a teapot drawn with it shows that colour times the
// current colour.
class PlainSkin {
public:
    explicit PlainSkin(const Rgb& colour) {
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        const Rgb texels[4] = {colour, colour, colour, colour};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~PlainSkin() { glDeleteTextures(1, &texture.id); }
    TTexture texture;
};

// Orthographic cameras on the projection matrix, as the game places everything, centred on (x, z):
// from above, `half` world units either side; from the side, `half` units either side horizontally
// and from height `bottom` to `top`.
void lookDownAt(float x, float z, double half) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -2, 2);
    gluLookAt(x, 1, z, x, 0, z, 0, 0, 1);  // screen right is -x, screen up is +z
}
void lookFromTheSide(float x, float z, double half, double bottom, double top) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, bottom, top, -2, 2);
    gluLookAt(x + 1, 0, z, x, 0, z, 0, 1, 0);  // along -x: screen right is -z, screen up is +y
}

struct Pixel {
    int column, row;  // row 0 at the bottom
    Rgb colour;
};

// A pixel's centre in world units from the middle of a view `half` units either side.
double fromMiddle(int pixel, double half) { return ((pixel + 0.5) / GLTest::kWidth * 2 - 1) * half; }

class TeapotDrawing : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        pot_.x = 0.3f;
        pot_.z = -0.2f;
        pot_.tex = &skin_.texture;
        glColor3f(0.2f, 0.3f, 0.4f);  // whatever came before
    }
    // The pixels drawn on the black background.
    static std::vector<Pixel> drawnPixels() {
        std::vector<Pixel> drawn;
        const auto pixels = readPixels();
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column) {
                const Rgb& p = pixels[static_cast<std::size_t>(row * kWidth + column)];
                if (p != kBlack) drawn.push_back({column, row, p});
            }
        return drawn;
    }

    PlainSkin skin_{{200, 60, 30}};
    Tpot pot_;
};

class TeapotHeading : public TeapotDrawing, public ::testing::WithParamInterface<std::int32_t> {};

// Seen from above: the spout reaches 1.76 sizes out along the heading, the handle 1.5 against it,
// and the body is as wide on either side of the heading.
TEST_P(TeapotHeading, PointsItsSpoutAlongItsHeading) {
    pot_.angle = GetParam();
    const double half = 0.1;
    lookDownAt(pot_.x, pot_.z, half);
    pot_.draw();
    const auto drawn = drawnPixels();
    ASSERT_GT(drawn.size(), 1000u);

    const double a = GetParam() / 180.0 * std::numbers::pi;
    double ahead = -1, behind = 1, left = 0, right = 0;
    for (const Pixel& p : drawn) {
        const double x = -fromMiddle(p.column, half), z = fromMiddle(p.row, half);  // world offsets
        const double along = x * std::sin(a) + z * std::cos(a), across = x * std::cos(a) - z * std::sin(a);
        ahead = std::max(ahead, along), behind = std::min(behind, along);
        left = std::max(left, across), right = std::min(right, across);
    }
    const double pixel = 2 * half / kWidth;
    EXPECT_NEAR(ahead, 1.7625 * 0.05, 2 * pixel) << "the spout's tip";
    EXPECT_NEAR(behind, -1.5 * 0.05, 4 * pixel) << "the handle";
    EXPECT_NEAR(left, -right, 2 * pixel) << "as wide either side of the heading";
    EXPECT_LT(left, 1.1 * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Headings, TeapotHeading, ::testing::Values(0, 90, 180, -90, 30, 450));

// Seen from the side: the model's base 0.75 sizes below its origin and its knob 0.825 above it,
// with the origin lifted 0.035 above the floor.
TEST_F(TeapotDrawing, StandsWithItsOriginLifted0Point035) {
    const double bottom = -0.02, top = 0.1;
    lookFromTheSide(pot_.x, pot_.z, (top - bottom) / 2, bottom, top);
    pot_.draw();
    const auto drawn = drawnPixels();
    ASSERT_FALSE(drawn.empty());
    auto [low, high] = std::minmax_element(drawn.begin(), drawn.end(),
                                           [](const Pixel& a, const Pixel& b) { return a.row < b.row; });
    const double pixel = (top - bottom) / kHeight;
    EXPECT_NEAR(bottom + low->row * pixel, 0.035 - 0.75 * 0.05, 1.5 * pixel);
    EXPECT_NEAR(bottom + (high->row + 1) * pixel, 0.035 + 0.825 * 0.05, 1.5 * pixel);
}

// White, so that its skin shows unchanged, each teapot with its own skin, and texturing off again
// afterwards.
TEST_F(TeapotDrawing, ShowsItsOwnSkinUnchangedAndSwitchesTexturingOff) {
    PlainSkin otherSkin({40, 160, 220});
    Tpot other;
    other.x = pot_.x;
    other.z = pot_.z + 0.12f;
    other.angle = 90;
    other.tex = &otherSkin.texture;
    lookDownAt(pot_.x, pot_.z + 0.06f, 0.13);
    pot_.draw();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glColor3f(0.2f, 0.3f, 0.4f);
    other.draw();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Screen up is +z: the first teapot stands in the lower half of the picture, the other above it.
    int own = 0, others = 0, strangers = 0;
    double ownRows = 0, otherRows = 0;
    for (const Pixel& p : drawnPixels()) {
        if (p.colour == Rgb{200, 60, 30})
            ++own, ownRows += p.row;
        else if (p.colour == Rgb{40, 160, 220})
            ++others, otherRows += p.row;
        else
            ++strangers;
    }
    ASSERT_GT(own, 500);
    ASSERT_GT(others, 500);
    EXPECT_LT(ownRows / own, kHeight / 2.0);
    EXPECT_GT(otherRows / others, kHeight / 2.0);
    EXPECT_EQ(strangers, 0);
}

struct BallCase {
    float x, z;
    std::int32_t angle;
};
void PrintTo(const BallCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.z << ") heading " << c.angle; }

class BallDrawing : public TeapotDrawing, public ::testing::WithParamInterface<BallCase> {};

// Drawn after a teapot, as the scene does: a plain ball of radius 0.007 and colour (0.9, 0.5, 0.5),
// its centre 0.05 above the floor.
TEST_P(BallDrawing, IsAPlainPinkBallOfRadius0Point007AtHeight0Point05) {
    tshoot ball;
    ball.x = GetParam().x;
    ball.z = GetParam().z;
    ball.angle = GetParam().angle;
    ball.active = 1;
    const double half = 0.02, bottom = 0.05 - half, top = 0.05 + half;
    // A teapot is drawn first, as in the scene, then wiped from the picture.
    pot_.x = ball.x;
    pot_.z = ball.z;
    lookFromTheSide(ball.x, ball.z, half, bottom, top);
    pot_.draw();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ball.draw();
    const auto drawn = drawnPixels();
    ASSERT_GT(drawn.size(), 100u);

    double column = 0, row = 0;
    int offColour = 0;
    for (const Pixel& p : drawn) {
        column += p.column + 0.5, row += p.row + 0.5;
        offColour += std::abs(p.colour[0] - 230) > 1 || std::abs(p.colour[1] - 128) > 1 ||
                     std::abs(p.colour[2] - 128) > 1;
    }
    const double pixel = 2 * half / kWidth, count = static_cast<double>(drawn.size());
    EXPECT_EQ(offColour, 0) << "every pixel (0.9, 0.5, 0.5), untextured";
    EXPECT_NEAR(column / count, kWidth / 2.0, 0.5) << "centred on the ball's place";
    EXPECT_NEAR(bottom + row / count * pixel, 0.05, 0.5 * pixel) << "its height";
    EXPECT_NEAR(std::sqrt(count / std::numbers::pi) * pixel, 0.007, 0.0003) << "its radius";
}

INSTANTIATE_TEST_SUITE_P(Places, BallDrawing,
                         ::testing::Values(BallCase{0.3f, -0.2f, 0}, BallCase{-4.5f, 7.25f, 123}, BallCase{9, 9, -90}));

}  // namespace
