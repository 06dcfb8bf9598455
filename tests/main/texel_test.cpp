// The game's textured draws show the texels of the bitmaps they were loaded from, exactly: the
// scene routine in the game's own context (built by the environment of scene_test.cpp), the floor
// and a teapot skinned with bitmaps made by the test and loaded as the game loads its own.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "support/bmp_writer.h"
#include "texture/texture.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// A bitmap of 16 x 16 texels in blocks of 4 x 4, each block its own colour; no channel value is
// one that a texture of fewer than 8 bits a channel could hold (none is a multiple of 17 or of
// the 5- and 6-bit steps), so any coarser storage shows.
constexpr int kSide = 16, kBlock = 4;
Rgb blockColour(int column, int row) {
    const int b = row / kBlock * (kSide / kBlock) + column / kBlock;
    return {static_cast<std::uint8_t>(23 + 13 * b), static_cast<std::uint8_t>(222 - 11 * b),
            static_cast<std::uint8_t>(101 + 7 * b)};
}
// The teapot's skin: one colour, which no block of the floor has.
constexpr Rgb kSkin = {201, 57, 139};

class GameTexels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        ASSERT_GE(Form1->ClientWidth(), kView);
        ASSERT_GE(Form1->ClientHeight(), kView);
        std::string pattern = ::testing::TempDir() + "quorrin-texels-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        testsupport::writeFile(folder_ + "/floor.bmp", testsupport::bmp24(kSide, kSide, [](int x, int y) {
                                   const Rgb c = blockColour(x, y);
                                   return testsupport::Bgr{c[2], c[1], c[0]};
                               }));
        testsupport::writeFile(folder_ + "/skin.bmp", testsupport::bmp24(8, 8, [](int, int) {
                                   return testsupport::Bgr{kSkin[2], kSkin[1], kSkin[0]};
                               }));
        floor_.load(folder_ + "/floor.bmp");
        skin_.load(folder_ + "/skin.bmp");
        ASSERT_NE(floor_.id, 0u);
        ASSERT_NE(skin_.id, 0u);
        savedFloor_ = floorTexture, savedSkin_ = rightPot->tex;
        saved_ = {*rightPot, *leftPot};
        savedShots_ = {*rightPot->shot, *leftPot->shot};
        floorTexture = &floor_, rightPot->tex = &skin_;
        rightPot->shot->clear();
        leftPot->shot->clear();
    }
    void TearDown() override {
        floorTexture = savedFloor_, rightPot->tex = savedSkin_;
        for (int i = 0; i < 2; ++i) {
            Tpot* pot = i == 0 ? rightPot : leftPot;
            pot->angle = saved_[i].angle, pot->x = saved_[i].x, pot->z = saved_[i].z;
            *pot->shot = savedShots_[i];
        }
        glDeleteTextures(1, &floor_.id);
        glDeleteTextures(1, &skin_.id);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        glViewport(0, 0, Form1->ClientWidth(), Form1->ClientHeight());
    }

    static constexpr int kView = 128;
    std::string folder_;
    TTexture floor_, skin_;
    TTexture *savedFloor_ = nullptr, *savedSkin_ = nullptr;
    std::array<Tpot, 2> saved_{};
    std::array<tshoot, 2> savedShots_{};
};

// Seen straight from above, one pixel for one texel of the floor (its image repeats every tenth of
// a unit: 160 texels a unit), with pixel centres on texel centres. Every floor pixel is the texel
// under it and every teapot pixel the skin's colour, byte for byte, with the teapot in the middle.
TEST_F(GameTexels, FloorAndTeapotShowTheirBitmapsTexelsExactly) {
    constexpr double pixel = 1.0 / 160, half = kView / 2 * pixel;
    constexpr double x0 = 0.4, z0 = -0.2;  // on texel corners: multiples of a pixel
    rightPot->x = static_cast<float>(x0), rightPot->z = static_cast<float>(z0), rightPot->angle = 30;
    leftPot->x = -5, leftPot->z = -5;
    glViewport(0, 0, kView, kView);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -2, 2);
    gluLookAt(x0, 1, z0, x0, 0, z0, 0, 0, 1);  // screen right is -x, screen up is +z
    Form1->drawscene();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<Rgb> pixels(kView * kView);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kView, kView, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    int floor = 0, teapot = 0, strangers = 0;
    for (int row = 0; row < kView; ++row)
        for (int column = 0; column < kView; ++column) {
            const Rgb& p = pixels[static_cast<std::size_t>(row * kView + column)];
            if (p == kSkin) {
                ++teapot;
                continue;
            }
            // The texel under the pixel's centre: the floor's texture coordinates are 10 (x + 10)
            // and 10 (z + 10), repeating.
            const double x = x0 + half - (column + 0.5) * pixel, z = z0 - half + (row + 0.5) * pixel;
            const double s = 10 * (x + 10) * kSide, t = 10 * (z + 10) * kSide;
            const int texelColumn = static_cast<int>(std::floor(s)) % kSide;
            const int texelRow = static_cast<int>(std::floor(t)) % kSide;
            // At a block's edge the filter may take a sliver of the next block as the sampling
            // point rounds; inside a block every neighbour is the same colour.
            const bool inside = texelColumn % kBlock != 0 && texelColumn % kBlock != kBlock - 1 &&
                                texelRow % kBlock != 0 && texelRow % kBlock != kBlock - 1;
            if (!inside) continue;
            if (p == blockColour(texelColumn, texelRow))
                ++floor;
            else
                ++strangers;
        }
    EXPECT_EQ(strangers, 0) << "pixels neither the texel under them nor the skin";
    EXPECT_GT(teapot, 150);
    EXPECT_GT(floor, kView * kView / 8);
}

}  // namespace
