// The tick's picture, with everything it does to draw less or sooner, against the plain drawing of
// its two views: clear, then each view's viewport, chase camera and the scene drawn by the test's own
// steps, every teapot whole. Many poses, several window sizes (small, huge and odd ones too), the
// other teapot and balls in view. The game's own window is built as at launch and left hidden; its
// frames are read back.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "main/form1.h"
#include "main/heading.h"
#include "main/hit_rule.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "plain_drawing.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/opengl/gl_context.h"
#include "platform/process/random.h"
#include "shapes/teapot.h"
#include "support/hidden_game.h"
#include "support/resize_behind_sdl.h"
#include "texture/texture.h"

namespace {

const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);

// The whole window's pixels. Mesa's software renderer keeps the back buffer's contents through a
// swap, so a tick's frame is read from it afterwards as the plain drawing's is.
std::vector<std::uint8_t> readBuffer(GLenum which) {
    GLint viewport[4];
    glViewport(0, 0, Form1->ClientWidth(), Form1->ClientHeight());
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
    glReadBuffer(which);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The back buffer's pixels over `width` x `height` from its bottom left corner.
std::vector<std::uint8_t> readBufferOfSize(GLenum which, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadBuffer(which);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct World {
    struct Pot {
        std::int32_t angle;
        float x, z;
        tshoot shot;
    } right, left;
};

World saved() {
    return {{rightPot->angle, rightPot->x, rightPot->z, *rightPot->shot},
            {leftPot->angle, leftPot->x, leftPot->z, *leftPot->shot}};
}

void restore(const World& world) {
    for (auto [pot, from] : {std::pair{rightPot, &world.right}, std::pair{leftPot, &world.left}}) {
        pot->angle = from->angle;
        pot->x = from->x;
        pot->z = from->z;
        *pot->shot = from->shot;
    }
}

// A random scene: teapots anywhere on the floor (edges included) at any heading; often the other
// teapot stands in one teapot's view, and balls fly in view of it, none close to a hit.
class Poses {
public:
    explicit Poses(unsigned seed) : random_(seed) {}

    World next() {
        World w{};
        for (World::Pot* pot : {&w.right, &w.left}) {
            pot->angle = std::uniform_int_distribution<int>(-720, 720)(random_);
            pot->x = coordinate();
            pot->z = coordinate();
        }
        World::Pot& viewer = chance(0.5) ? w.right : w.left;
        World::Pot& other = &viewer == &w.right ? w.left : w.right;
        if (chance(0.5))
            std::tie(other.x, other.z) = spot(viewer, 0.12, 2.5, 25);
        else if (chance(0.6))  // right in front of the camera, where the near plane cuts into it
            std::tie(other.x, other.z) = spot(viewer, -0.39, -0.1, 30);
        for (World::Pot* pot : {&w.right, &w.left}) {
            if (!chance(0.5)) continue;
            std::tie(pot->shot.x, pot->shot.z) = spot(chance(0.5) ? viewer : other, 0.03, 1.5, 25);
            pot->shot.angle = std::uniform_int_distribution<int>(0, 359)(random_);
            pot->shot.active = 1;
        }
        return w;
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    float coordinate() {
        if (chance(0.1)) return chance(0.5) ? 9.9f : -9.9f;
        return std::uniform_real_distribution<float>(-9.9f, 9.9f)(random_);
    }
    // A spot at a distance within [near, far] in front of `viewer`, within `spread` degrees.
    std::pair<float, float> spot(const World::Pot& viewer, double near, double far, double spread) {
        double d = std::uniform_real_distribution<double>(near, far)(random_);
        double a = (viewer.angle + std::uniform_real_distribution<double>(-spread, spread)(random_)) / 180 *
                   std::numbers::pi;
        return {static_cast<float>(viewer.x + d * std::sin(a)), static_cast<float>(viewer.z + d * std::cos(a))};
    }
    std::mt19937 random_;
};

std::string describe(const World& w) {
    std::ostringstream out;
    out.precision(17);
    for (const World::Pot* pot : {&w.right, &w.left})
        out << (pot == &w.right ? "right" : ", left") << " {" << pot->angle << ", " << pot->x << "f, " << pot->z
            << "f, ball {" << pot->shot.x << "f, " << pot->shot.z << "f, " << pot->shot.angle << ", "
            << int(pot->shot.active) << "}}";
    return out.str();
}

// No ball may come near a hit in either pass of the tick.
bool farFromHits(const World& w) {
    auto clear = [](const World::Pot& shooter, const World::Pot& target) {
        if (shooter.shot.active != 1) return true;
        return std::hypot(shooter.shot.x - target.x, shooter.shot.z - target.z) > 0.2;
    };
    return clear(w.right, w.left) && clear(w.left, w.right);
}

// Gives the hidden window this client size, with a first tick drawn at it.
void resizeWindow(int width, int height) {
    Form1->SetClientSize(width, height);
    ASSERT_EQ(Form1->ClientWidth(), width);
    ASSERT_EQ(Form1->ClientHeight(), height);
    // The drawable takes the new size when the context is made current on the window again.
    ASSERT_TRUE(platform::makeCurrent(Form1->GetDC(), platform::currentContext()));
    // The very first tick of a run pops a stack it never pushed onto.
    Form1->TimerTimer(nullptr);
    while (glGetError() != GL_NO_ERROR) {
    }
}

// The texture environment a tick draws in: the game's own, which replaces the colour of a textured
// draw by the texel and so hides it, or OpenGL's default, which multiplies the texel by the colour.
// Drawn modulated, a textured draw in any colour but white differs from the plain drawing.
enum class TextureEnvironment { game, modulate };

// How many bytes of the window differ between the tick's frame and the plain drawing in `pose`.
std::size_t tickAgainstPlainDrawing(const World& pose, TextureEnvironment environment = TextureEnvironment::game) {
    restore(pose);
    GLint own = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &own);
    if (environment == TextureEnvironment::modulate) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    Form1->TimerTimer(nullptr);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, own);
    const std::vector<std::uint8_t> tick = readBuffer(GL_BACK);
    restore(pose);
    plainDrawing();
    const std::vector<std::uint8_t> plain = readBuffer(GL_BACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (plain == tick) return 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != tick[i];
    return differing;
}

struct Size {
    int width, height, poses;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class TickPicture : public ::testing::TestWithParam<Size> {};

TEST_P(TickPicture, EqualsThePlainDrawingOfBothViewsInEveryPose) {
    ASSERT_TRUE(worldComplete());
    const Size size = GetParam();
    const World before = saved();
    resizeWindow(size.width, size.height);
    // More poses on request, for a longer search than the test command's.
    const char* scale = std::getenv("QUORRIN_FRAME_ECONOMY_POSES");
    const int poses = size.poses * (scale ? std::max(1, std::atoi(scale)) : 1);

    Poses random(static_cast<unsigned>(size.width * 7919 + size.height));
    int compared = 0, withBalls = 0;
    while (compared < poses) {
        const World pose = random.next();
        if (!farFromHits(pose)) continue;
        // Every other pose drawn modulated: the game's textured draws are all white.
        const auto environment = compared % 2 ? TextureEnvironment::modulate : TextureEnvironment::game;
        ASSERT_EQ(tickAgainstPlainDrawing(pose, environment), 0u)
            << "pose " << compared << (compared % 2 ? " (modulated)" : "") << ": " << describe(pose);
        withBalls += pose.right.shot.active + pose.left.shot.active > 0;
        ++compared;
    }
    RecordProperty("poses", compared);
    RecordProperty("posesWithBalls", withBalls);
    restore(before);
}

// Poses where a drawing that left out the inner sides of a teapot changed pixels: of the followed
// one (found by longer searches) and of the other one.
TEST(TickPictureInFoundPoses, EqualsThePlainDrawing) {
    ASSERT_TRUE(worldComplete());
    struct Found {
        int width, height;
        World pose;
        const char* what;
    };
    const Found found[] = {
        {1023, 767,
         {{-216, -1.6996668577194214f, -3.2249205112457275f, {-0.79584872722625732f, -4.370884895324707f, 108, 1}},
          {-475, -1.0371913909912109f, -2.6645421981811523f, {0, 0, 0, 0}}},
         "the inner side of the lid of the teapot a view follows, through a hairline seam"},
        {3840, 2100,
         {{104, -7.4894404411315918f, -9.6390914916992188f, {0, 0, 0, 0}},
          {-399, -7.5523242950439453f, -9.4467449188232422f, {0, 0, 0, 0}}},
         "inner sides of both teapots (the other one's lid too) through hairline seams on a large window"},
        {1280, 701, {{0, 0, 0, {0, 0, 0, 0}}, {90, 0, -0.3f, {0, 0, 0, 0}}},
         "the other teapot cut open by the near plane, its inner sides in view"},
        {1920, 1061,
         {{144, 7.9536914825439453f, 2.5446710586547852f, {8.7178993225097656f, 2.049616813659668f, 182, 1}},
          {377, 7.8338470458984375f, 2.7338621616363525f, {8.1660623550415039f, 1.8111447095870972f, 42, 1}}},
         "the inner side of the other teapot's lid, close before the camera, through a hairline seam"},
    };
    const World before = saved();
    for (const Found& f : found) {
        resizeWindow(f.width, f.height);
        EXPECT_EQ(tickAgainstPlainDrawing(f.pose), 0u) << f.what;
    }
    restore(before);
}

// A win message opened in the right view's pass, and the window resized under it: the resize
// handler resets the viewport to the whole window and the projection to none, and the rest of that
// pass draws with them, anywhere in the window. The frames after it are still the plain drawing.
TEST(TickPictureAfterAWinMessage, IsThePlainDrawingAgainAfterAResizeUnderTheMessage) {
    ASSERT_TRUE(worldComplete());
    const World before = saved();
    resizeWindow(1280, 701);
    Poses random(20);
    World pose = random.next();
    while (!farFromHits(pose)) pose = random.next();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tickAgainstPlainDrawing(pose), 0u) << "before the message";

    int messages = 0;
    platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo&) {
        ++messages;
        Form1->FormResize(nullptr);
        platform::DismissTopMessageBox();
    });
    restore(pose);
    // The ball hits the left teapot at once, near the middle of the floor: drawn on with no
    // projection, as the rest of the pass draws it, it lands in the window's middle.
    leftPot->x = 0.3f;
    leftPot->z = -0.2f;
    rightPot->shot->fire(*leftPot);
    Form1->TimerTimer(nullptr);
    platform::SetMessageBoxOpenedHook({});
    ASSERT_EQ(messages, 1);

    for (int compared = 0; compared < 4;) {
        const World next = random.next();
        if (!farFromHits(next)) continue;
        EXPECT_EQ(tickAgainstPlainDrawing(next), 0u) << "frame " << compared << " after the message";
        ++compared;
    }
    restore(before);
}

// What may happen under a win message opened in the middle of a tick's drawing: ticks nested in its
// loop draw frames of their own, and a resize resets the viewport to the whole window and the
// projection to none for the rest of the interrupted drawing.
struct UnderTheMessage {
    const char* name;
    bool nestedTick, resize;
};
void PrintTo(const UnderTheMessage& c, std::ostream* os) { *os << c.name; }

void happenUnderTheMessage(const UnderTheMessage& c, const std::function<void()>& nestedTick) {
    if (c.nestedTick) nestedTick();
    if (c.resize) Form1->FormResize(nullptr);
}

// The right ball hitting the left teapot in the right view's drawing, by the plain drawing's steps:
// the whole window cleared; the right view's teapots; the hit's reaction and what happens under the
// message; the rest of the right view's scene (the ball's step and drawing, the floor) with
// whatever viewport and projection are left then; the left view.
void plainDrawingWithAHit(const UnderTheMessage& c) {
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    int w = Form1->Width(), h = Form1->Height(), q = h / 5, half = w / 2;
    glViewport(half, q, half, 3 * q);
    chaseCamera(*rightPot, w, h);
    wholeTeapot(*rightPot);
    wholeTeapot(*leftPot);
    hitReaction(*rightPot->shot, *leftPot);
    happenUnderTheMessage(c, [] { plainDrawing(); });
    rightPot->shot->advance();
    rightPot->shot->draw();
    plainFloor();
    w = Form1->Width(), h = Form1->Height(), q = h / 5, half = w / 2;
    glViewport(0, q, half, 3 * q);
    chaseCamera(*leftPot, w, h);
    plainScene();
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

class TickPictureWithAWinMessage : public ::testing::TestWithParam<UnderTheMessage> {};

// The frame of a tick whose drawing a win message interrupts is the plain drawing of the same
// steps: the depth the rest of its drawing tests against is what the plain drawing's whole clear
// and drawing since left, wherever that rest lands. Twice in a row: the second message's rest
// lands where the first one's did.
TEST_P(TickPictureWithAWinMessage, IsThePlainDrawingOfTheInterruptedSteps) {
    ASSERT_TRUE(worldComplete());
    const UnderTheMessage c = GetParam();
    const World before = saved();
    resizeWindow(1280, 701);
    Poses random(31);
    World pose = random.next();
    while (!farFromHits(pose)) pose = random.next();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(tickAgainstPlainDrawing(pose), 0u) << "before the message";

    for (int message = 0; message < 2; ++message) {
        SCOPED_TRACE("message " + std::to_string(message + 1));
        // The ball hits the left teapot at once, near the middle of the floor, in the right view,
        // whose camera sees the ball ahead, left of its own teapot: drawn on by that camera into the
        // left view's viewport, where a nested tick leaves it, the ball lies nearer than what the
        // left view shows there.
        auto setUp = [&] {
            restore(pose);
            leftPot->shot->clear();
            leftPot->x = 0.3f;
            leftPot->z = -0.2f;
            rightPot->angle = 0;
            rightPot->x = 0.6f;
            rightPot->z = -0.9f;
            rightPot->shot->fire(*leftPot);
            platform::RandSeed = 5;
        };
        setUp();
        int messages = 0;
        platform::SetMessageBoxOpenedHook([&](const platform::MessageBoxInfo&) {
            ++messages;
            happenUnderTheMessage(c, [] { Form1->TimerTimer(nullptr); });
            platform::DismissTopMessageBox();
        });
        Form1->TimerTimer(nullptr);
        platform::SetMessageBoxOpenedHook({});
        ASSERT_EQ(messages, 1);
        const std::vector<std::uint8_t> tick = readBuffer(GL_BACK);

        setUp();
        plainDrawingWithAHit(c);
        const std::vector<std::uint8_t> plain = readBuffer(GL_BACK);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != tick[i];
        EXPECT_EQ(differing, 0u) << "bytes differ";
        // Frames at the window's size again, as after the message.
        resizeWindow(1280, 701);
    }
    restore(before);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, TickPictureWithAWinMessage,
                         ::testing::Values(UnderTheMessage{"NestedTick", true, false},
                                           UnderTheMessage{"Resize", false, true},
                                           UnderTheMessage{"NestedTickThenResize", true, true}),
                         [](const ::testing::TestParamInfo<UnderTheMessage>& info) { return info.param.name; });

// The window given a new size from outside between one tick's swap and the next tick, as a window
// manager or a user resizes it: the renderer asks the X server for the window's size at the frame's
// first drawing, and here the server's event for the new size has been read into Xlib's queue (by
// the round trips that wait for the size) where SDL has not seen it. The tick draws at SDL's sizes
// into the renderer's new buffer, whose contents are undefined: its frame, read whole at the size
// the renderer draws at, is the plain drawing, with no part left from an earlier frame or from none.
TEST(TickPictureAfterAResizeBehindSDL, IsThePlainDrawingInTheWholeOfTheRenderersNewBuffer) {
    ASSERT_TRUE(worldComplete());
    const World before = saved();
    resizeWindow(1280, 701);
    Poses random(24);
    auto nextPose = [&] {
        World pose = random.next();
        while (!farFromHits(pose)) pose = random.next();
        return pose;
    };
    // Frames drawn at one size, as many as any trust in the back buffer could ask for.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(tickAgainstPlainDrawing(nextPose()), 0u) << "before the resize";

    const int sdlWidth = Form1->ClientWidth(), sdlHeight = Form1->ClientHeight();
    // Larger, then smaller than SDL's size, then both at once.
    for (auto [width, height] : {std::pair{1400, 800}, std::pair{1100, 650}, std::pair{1500, 600}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // One tick's swap, and nothing drawn after it: the next drawing asks the server for the size.
        restore(nextPose());
        Form1->TimerTimer(nullptr);
        ASSERT_TRUE(resizeBehindSDL(*Form1, width, height)) << "the X server never gave the window its new size";
        ASSERT_EQ(Form1->ClientWidth(), sdlWidth) << "SDL has not read the event";
        ASSERT_EQ(Form1->ClientHeight(), sdlHeight);

        const World pose = nextPose();
        restore(pose);
        Form1->TimerTimer(nullptr);
        const std::vector<std::uint8_t> tick = readBufferOfSize(GL_BACK, width, height);
        restore(pose);
        plainDrawing();
        const std::vector<std::uint8_t> plain = readBufferOfSize(GL_BACK, width, height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != tick[i];
        EXPECT_EQ(differing, 0u) << "bytes differ";
    }
    // SDL reads the last size, and the next frames are the plain drawing at it.
    platform::Application.HandleMessage();
    resizeWindow(1280, 701);
    EXPECT_EQ(tickAgainstPlainDrawing(nextPose()), 0u) << "after SDL has read the events";
    restore(before);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TickPicture,
                         ::testing::Values(Size{1920, 1061, 60}, Size{1280, 701, 80}, Size{449, 291, 150},
                                           Size{1023, 767, 80}, Size{333, 217, 150}, Size{97, 61, 150},
                                           // huge, tall, very wide and tiny windows
                                           Size{5120, 2880, 3}, Size{3840, 2100, 4}, Size{300, 1900, 30},
                                           Size{4000, 90, 30}, Size{7, 3, 20}, Size{1, 1, 5}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
