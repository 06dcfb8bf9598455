// The tick's picture, with everything it does to draw less, against the plain drawing of its two
// views: clear, then each view's viewport, chase camera and the scene routine with every teapot drawn
// whole. Many poses, several window sizes (small and odd ones too), the other teapot and balls in
// view. The game's own window is built as at launch and left hidden; its frames are read back.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hidden_game.h"
#include "main/form1.h"
#include "main/heading.h"
#include "main/hit_rule.h"
#include "main/pot.h"
#include "main/shot.h"
#include "main/world.h"
#include "platform/application.h"
#include "platform/gl_context.h"

namespace {

class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launchHiddenGame());
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

// The chase camera as the tick's steps give it.
void chaseCamera(const Tpot& pot, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(static_cast<long double>(width) / height), 0.1, 10);
    long double a = radians(pot.angle);
    gluLookAt(static_cast<double>(pot.x - 0.4L * std::sin(a)), 0.1, static_cast<double>(pot.z - 0.4L * std::cos(a)),
              pot.x, 0.1, pot.z, 0, 1, 0);
}

// The tick's drawing step for step, with no view following a teapot, so every teapot is drawn whole,
// and in OpenGL's own texture environment, each texel times the current colour: wherever a textured
// draw were not white, the game's frame would differ from this one.
void plainDrawing() {
    ASSERT_EQ(chasedTeapot, nullptr);
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    const int w = Form1->Width(), h = Form1->Height(), q = h / 5, half = w / 2;
    glViewport(half, q, half, 3 * q);
    chaseCamera(*rightPot, w, h);
    Form1->drawscene();
    glViewport(0, q, half, 3 * q);
    chaseCamera(*leftPot, w, h);
    Form1->drawscene();
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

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

// How many bytes of the window differ between the tick's frame and the plain drawing in `pose`.
std::size_t tickAgainstPlainDrawing(const World& pose) {
    restore(pose);
    Form1->TimerTimer(nullptr);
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
        ASSERT_EQ(tickAgainstPlainDrawing(pose), 0u) << "pose " << compared << ": " << describe(pose);
        withBalls += pose.right.shot.active + pose.left.shot.active > 0;
        ++compared;
    }
    RecordProperty("poses", compared);
    RecordProperty("posesWithBalls", withBalls);
    restore(before);
}

// Poses found by longer searches where a drawing that left out more of the followed teapot changed
// a pixel.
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
    };
    const World before = saved();
    for (const Found& f : found) {
        resizeWindow(f.width, f.height);
        EXPECT_EQ(tickAgainstPlainDrawing(f.pose), 0u) << f.what;
    }
    restore(before);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TickPicture,
                         ::testing::Values(Size{1920, 1061, 60}, Size{1280, 701, 80}, Size{449, 291, 150},
                                           Size{1023, 767, 80}, Size{333, 217, 150}, Size{97, 61, 150}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
