// The game's own window, built as at launch but left hidden, with its world: the scene routine and
// the tick drawn with a real Mesa context.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "support/hidden_game.h"
#include "main/form1.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/timer.h"
#include "platform/process/random.h"
#include "texture/texture.h"

namespace {

const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);

struct Pose {
    std::int32_t angle;
    float x, z;
    float ballX, ballZ;
    std::int32_t ballAngle;
    std::uint8_t active;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const Tpot& pot) {
    return {pot.angle, pot.x, pot.z, pot.shot->x, pot.shot->z, pot.shot->angle, pot.shot->active};
}

int depth(GLenum which) {
    GLint d = 0;
    glGetIntegerv(which, &d);
    return d;
}

std::array<GLfloat, 16> topMatrix(GLenum which) {
    std::array<GLfloat, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

// The texture's image at full size, as OpenGL holds it.
std::vector<std::uint8_t> imageOf(const TTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.id);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return image;
}

// First in this program, so that it sees the world as the launch left it.
TEST(World, StartsOnBothSpotsFacingPlusZWithIdleBallsAndASkinForEachTeapot) {
    ASSERT_TRUE(worldComplete());
    EXPECT_EQ(poseOf(*rightPot), (Pose{0, 5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(poseOf(*leftPot), (Pose{0, -5, -5, 0, 0, 0, 0}));
    ASSERT_NE(rightPot->shot, leftPot->shot);
    ASSERT_NE(rightPot->tex, leftPot->tex);
    // Each skin is a texture of its own, both with the same image, not the floor's.
    EXPECT_NE(rightPot->tex->id, 0u);
    EXPECT_NE(leftPot->tex->id, 0u);
    EXPECT_NE(rightPot->tex->id, leftPot->tex->id);
    EXPECT_NE(rightPot->tex->id, floorTexture->id);
    EXPECT_NE(leftPot->tex->id, floorTexture->id);
    const auto skin = imageOf(*rightPot->tex);
    EXPECT_GT(skin.size(), 3u * 16 * 16);
    EXPECT_EQ(imageOf(*leftPot->tex), skin);
    EXPECT_NE(imageOf(*floorTexture), skin);
}

class Scene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(worldComplete());
        // The world as the set-up leaves it, and the generator from the start of a run.
        for (Tpot* pot : {rightPot, leftPot}) {
            pot->angle = 0;
            pot->shot->clear();
            pot->shot->x = pot->shot->z = 0;
            pot->shot->angle = 0;
        }
        rightPot->x = rightPot->z = 5;
        leftPot->x = leftPot->z = -5;
        platform::RandSeed = 0;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    void TearDown() override { platform::SetMessageBoxOpenedHook(nullptr); }
};

TEST_F(Scene, WithBothBallsIdleChangesNothingAndLeavesTheMatrixStacksAsFound) {
    Pose right = poseOf(*rightPot), left = poseOf(*leftPot);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.25f, 0, 0);
    int projection = depth(GL_PROJECTION_STACK_DEPTH), modelview = depth(GL_MODELVIEW_STACK_DEPTH);
    auto top = topMatrix(GL_PROJECTION_MATRIX);

    Form1->drawscene();

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), projection);
    EXPECT_EQ(depth(GL_MODELVIEW_STACK_DEPTH), modelview);
    EXPECT_EQ(topMatrix(GL_PROJECTION_MATRIX), top);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(poseOf(*rightPot), right);
    EXPECT_EQ(poseOf(*leftPot), left);
    EXPECT_EQ(platform::RandSeed, 0u);
    glPopMatrix();
}

TEST_F(Scene, TwoHitsInOnePassShowRightThenLeftEachAfterItsReaction) {
    std::vector<std::string> messages;
    std::vector<Pose> targetsWhenShown, shootersWhenShown;
    platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo& box) {
        messages.push_back(box.text);
        targetsWhenShown.push_back(messages.size() == 1 ? poseOf(*leftPot) : poseOf(*rightPot));
        shootersWhenShown.push_back(messages.size() == 1 ? poseOf(*rightPot) : poseOf(*leftPot));
        EXPECT_EQ(box.caption, platform::Application.Title);
        platform::DismissTopMessageBox();
    });
    rightPot->shot->fire(*leftPot);  // a ball on each teapot
    leftPot->shot->fire(*rightPot);

    Form1->drawscene();

    ASSERT_EQ(messages, (std::vector<std::string>{"Right teapot win", "Left teapot win"}));
    // Each hit teapot is already on its random spot, and the ball already cleared, when its message shows.
    EXPECT_EQ(targetsWhenShown[0].x, -9.0f);
    EXPECT_EQ(targetsWhenShown[0].z, -9.0f);
    EXPECT_EQ(shootersWhenShown[0].active, 0);
    EXPECT_EQ(targetsWhenShown[0].active, 1) << "the hit teapot's own ball flies on";
    EXPECT_EQ(targetsWhenShown[1].x, 6.0f);
    EXPECT_EQ(targetsWhenShown[1].z, -6.0f);
    EXPECT_EQ(shootersWhenShown[1].active, 0);
    // A ball that hit is still advanced once in the pass that found the hit.
    EXPECT_EQ(rightPot->shot->active, 0);
    EXPECT_EQ(leftPot->shot->active, 0);
    EXPECT_FLOAT_EQ(rightPot->shot->z, -5.0f + 0.03f);
    EXPECT_FLOAT_EQ(leftPot->shot->z, 5.0f + 0.03f);
}

TEST_F(Scene, ABallCannotHitItsOwnTeapot) {
    int messages = 0;
    platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo&) {
        ++messages;
        platform::DismissTopMessageBox();
    });
    rightPot->shot->fire(*rightPot);
    Form1->drawscene();
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(rightPot->shot->active, 1);
    EXPECT_FLOAT_EQ(rightPot->shot->z, 5.03f);
}

TEST_F(Scene, ATickNestedUnderAMessageRunsOneLevelDeeperAndIsBalanced) {
    // The right ball hits at once; under its message, a nested tick finds the left ball on the
    // right teapot and opens a second message on top.
    std::vector<int> depthsAtMessages;
    int ticksUnderFirst = 0;
    platform::TTimer closer;  // ends the first message once nested ticks have run
    closer.SetInterval(10);
    closer.SetOnTimer([&](platform::TObject*) {
        if (platform::OpenMessageBoxes() == 1 && depthsAtMessages.size() == 2 && ++ticksUnderFirst == 5)
            platform::DismissTopMessageBox();
    });
    platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo&) {
        depthsAtMessages.push_back(depth(GL_PROJECTION_STACK_DEPTH));
        if (depthsAtMessages.size() == 1) {
            leftPot->shot->fire(*rightPot);  // for the nested passes to find
        } else {
            platform::DismissTopMessageBox();
        }
    });
    rightPot->shot->fire(*leftPot);
    glMatrixMode(GL_PROJECTION);
    int base = depth(GL_PROJECTION_STACK_DEPTH);

    Form1->TimerTimer(nullptr);

    ASSERT_EQ(depthsAtMessages.size(), 2u);
    EXPECT_EQ(depthsAtMessages[0], base + 1) << "the tick's own push";
    EXPECT_EQ(depthsAtMessages[1], base + 2) << "the nested tick's push on top of it";
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), base);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(platform::OpenMessageBoxes(), 0);
}

}  // namespace
