#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "shapes/teapot_mesh.h"
#include "shapes/teapot_model.h"
#include "support/gl_test.h"
#include "teapot_cases.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kBackground = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
// A 2 x 2 texture, one distinctive colour per quarter of the image.
const std::vector<Rgb> kQuarters = {{220, 30, 30}, {30, 200, 60}, {40, 60, 210}, {230, 210, 40}};

// Binds a new RGB texture of w x h texels, modulated by the (white) current colour.
GLuint bindTexture(const std::vector<Rgb>& texels, int w, int h, GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}

// An 8 x 8 texture of smoothly varying colours: with linear filtering any shift in the texture
// coordinates shows as a change of colour.
std::vector<Rgb> gradientTexels() {
    std::vector<Rgb> texels;
    for (int t = 0; t < 8; ++t)
        for (int s = 0; s < 8; ++s)
            texels.push_back({static_cast<std::uint8_t>(30 + 28 * s), static_cast<std::uint8_t>(30 + 28 * t),
                              static_cast<std::uint8_t>(((s + t) % 2) ? 220 : 90)});
    return texels;
}

struct Box {
    int left = GLTest::kWidth, right = -1, bottom = GLTest::kHeight, top = -1;
};

}  // namespace

using PictureParam = std::tuple<TeapotDrawing, bool>;

class TeapotPicture : public GLTest, public ::testing::WithParamInterface<PictureParam> {
protected:
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glDeleteTextures(1, &texture_);
    }
    GLuint texture_ = 0;
};

// Seen side-on through glOrtho(-2, 2, -1.2, 1.2): the unit teapot stands upright, its base at
// y = -0.75 and its lid knob at 0.825, with the spout reaching out to x = 1.76 and the handle to
// about -1.5. With texturing on every teapot pixel is a texel colour and every quarter of the
// image shows somewhere; with texturing off (the texture still bound) the teapot is plain white.
TEST_P(TeapotPicture, StandsUprightWithSpoutAlongPlusXAndCarriesTheTexture) {
    const auto& [drawing, textured] = GetParam();
    texture_ = bindTexture(kQuarters, 2, 2, GL_NEAREST);
    if (textured) glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2.0, 2.0, -1.2, 1.2, -2.0, 2.0);
    drawing.draw(1.0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const auto pixels = readPixels();
    Box box;
    std::vector<int> seen(kQuarters.size(), 0);
    int strangers = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& p = pixels[static_cast<std::size_t>(y * kWidth + x)];
            if (p == kBackground) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
            if (!textured) {
                strangers += p != kWhite;
                continue;
            }
            const auto it = std::find(kQuarters.begin(), kQuarters.end(), p);
            if (it == kQuarters.end()) ++strangers;
            else ++seen[static_cast<std::size_t>(it - kQuarters.begin())];
        }
    EXPECT_EQ(strangers, 0);
    if (textured) {
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 50) << "texture quarter " << i;
    }

    // Pixel rows and columns of model coordinates: x in [-2, 2] and y in [-1.2, 1.2] over 128 pixels.
    auto column = [](double x) { return (x + 2.0) / 4.0 * kWidth; };
    auto row = [](double y) { return (y + 1.2) / 2.4 * kHeight; };
    EXPECT_NEAR(box.bottom, row(-0.75), 1.5);
    EXPECT_NEAR(box.top + 1, row(0.825), 1.5);
    EXPECT_NEAR(box.right + 1, column(1.7625), 3.0);
    EXPECT_GT(box.left, column(-1.6));
    EXPECT_LT(box.left, column(-1.35));
    EXPECT_NE(pixels[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)], kBackground);
}

INSTANTIATE_TEST_SUITE_P(BothDrawings, TeapotPicture,
                         ::testing::Combine(::testing::ValuesIn(kTeapotDrawings), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<PictureParam>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Textured" : "Plain");
                         });

// Poses on the projection matrix, as the game places everything.
struct Pose {
    const char* name;
    void (*place)();
    double size;
    bool textured;
    bool cullBackFaces;
};

void PrintTo(const Pose& pose, std::ostream* os) { *os << pose.name; }

void orthoView() { glOrtho(-1.0, 1.0, -1.0, 1.0, -2.0, 2.0); }

const Pose kPoses[] = {
    // The game's chase view: 0.4 behind a teapot at heading 30, model size 0.05.
    {"GameChaseView",
     [] {
         const double a = 30.0 / 180.0 * std::numbers::pi;
         gluPerspective(45.0, 1.0, 0.1, 10.0);
         gluLookAt(-0.4 * std::sin(a), 0.1, -0.4 * std::cos(a), 0.0, 0.1, 0.0, 0.0, 1.0, 0.0);
         glTranslatef(0.0f, 0.035f, 0.0f);
         glRotatef(static_cast<float>(30 - 90), 0.0f, 1.0f, 0.0f);
     },
     0.05, true, false},
    {"SideOn", orthoView, 0.55, true, false},
    {"TiltedAndTurned",
     [] {
         orthoView();
         glRotatef(35.0f, 1.0f, 0.0f, 0.0f);
         glRotatef(-50.0f, 0.0f, 1.0f, 0.0f);
     },
     0.6, true, false},
    {"FromBelow",
     [] {
         orthoView();
         glRotatef(-70.0f, 1.0f, 0.0f, 0.0f);
         glRotatef(120.0f, 0.0f, 1.0f, 0.0f);
     },
     0.6, true, false},
    // Back faces culled: any triangle wound the other way would show or vanish.
    {"TiltedBackFacesCulled",
     [] {
         orthoView();
         glRotatef(35.0f, 1.0f, 0.0f, 0.0f);
         glRotatef(-50.0f, 0.0f, 1.0f, 0.0f);
     },
     0.6, true, true},
    // So close that the near plane cuts through the model.
    {"CutByTheNearPlane",
     [] {
         gluPerspective(60.0, 1.0, 0.1, 10.0);
         gluLookAt(0.13, 0.09, 0.11, 0.0, 0.02, 0.0, 0.0, 1.0, 0.0);
     },
     0.2, true, false},
    {"Untextured",
     [] {
         orthoView();
         glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
         glRotatef(200.0f, 0.0f, 1.0f, 0.0f);
     },
     0.6, false, false},
};

class TeapotCachedVsEvaluated : public GLTest, public ::testing::WithParamInterface<Pose> {
protected:
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glDeleteTextures(1, &texture_);
    }

    std::vector<Rgb> render(void (*draw)(double)) {
        const Pose& pose = GetParam();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        pose.place();
        draw(pose.size);
        return readPixels();
    }

    GLuint texture_ = 0;
};

// The cached teapot is a pure speed-up: with the depth test on, it paints the same pixels as the
// evaluators (allowing for a last-bit rounding difference on a handful of edge pixels at most).
TEST_P(TeapotCachedVsEvaluated, PaintsTheSamePixels) {
    const Pose& pose = GetParam();
    texture_ = bindTexture(gradientTexels(), 8, 8, GL_LINEAR);
    if (pose.textured) glEnable(GL_TEXTURE_2D);
    if (pose.cullBackFaces) glEnable(GL_CULL_FACE);

    const std::vector<Rgb> reference = render(solidTeapotEvaluated);
    const std::vector<Rgb> cached = render(solidTeapot);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    int covered = 0, differing = 0, largest = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        covered += reference[i] != kBackground;
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(reference[i][c] - cached[i][c]));
        differing += worst != 0;
        largest = std::max(largest, worst);
    }
    RecordProperty("covered", covered);
    RecordProperty("differing", differing);
    RecordProperty("largestChannelDifference", largest);
    EXPECT_GT(covered, 300) << "the pose must show a good part of the teapot";
    EXPECT_LE(differing, 6);
    EXPECT_LE(largest, 3);
}

INSTANTIATE_TEST_SUITE_P(Poses, TeapotCachedVsEvaluated, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<Pose>& info) { return std::string(info.param.name); });

namespace {

// The cached mesh drawn by this test's own steps, as the teapot draws it but with plain
// glDrawElements over every index: no range of vertices given.
void meshByPlainElements(double size) {
    const shapes::TeapotMesh& mesh = shapes::teapotMesh();
    constexpr GLsizei stride = sizeof(shapes::SurfaceVertex);
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_NORMALIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, mesh.vertices.data()->position);
    glNormalPointer(GL_FLOAT, stride, mesh.vertices.data()->normal);
    glTexCoordPointer(2, GL_FLOAT, stride, mesh.vertices.data()->texCoord);
    glPushMatrix();
    shapes::placeTeapotModel(size);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

using TeapotByRange = TeapotCachedVsEvaluated;

// The teapot names the range of vertices its triangles use; drawn so, it paints exactly the pixels
// of the same arrays drawn without a range, in every pose.
TEST_P(TeapotByRange, PaintsExactlyThePixelsOfThePlainIndexedDrawing) {
    const Pose& pose = GetParam();
    texture_ = bindTexture(gradientTexels(), 8, 8, GL_LINEAR);
    if (pose.textured) glEnable(GL_TEXTURE_2D);
    if (pose.cullBackFaces) glEnable(GL_CULL_FACE);

    const std::vector<Rgb> plain = render(meshByPlainElements);
    const std::vector<Rgb> ranged = render(solidTeapot);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const auto covered = std::count_if(plain.begin(), plain.end(), [](const Rgb& p) { return p != kBackground; });
    EXPECT_GT(covered, 300) << "the pose must show a good part of the teapot";
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != ranged[i];
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Poses, TeapotByRange, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<Pose>& info) { return std::string(info.param.name); });

namespace {

// Which triangle of the mesh a close-up frames: the first drawn or the last.
struct MeshEnd {
    const char* name;
    bool last;
};
void PrintTo(const MeshEnd& end, std::ostream* os) { *os << end.name; }

}  // namespace

class TeapotEndsByRange : public GLTest, public ::testing::WithParamInterface<MeshEnd> {
protected:
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDeleteTextures(1, &texture_);
    }
    GLuint texture_ = 0;
};

// Each end of the mesh seen close up along its normal, textured: the first triangle (on the outer
// surface) with the depth test on, where it is the nearest thing in every pixel it covers; the last
// with the depth test off, where it lies on top of everything drawn before it. Either shows
// whether the drawing by range draws it as the plain indexed drawing does.
TEST_P(TeapotEndsByRange, DrawsTheMeshsFirstAndLastTrianglesAsThePlainIndexedDrawing) {
    const shapes::TeapotMesh& mesh = shapes::teapotMesh();
    const std::size_t first = GetParam().last ? mesh.indices.size() - 3 : 0;
    // The triangle's corners and mean normal once the model is placed.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    shapes::placeTeapotModel(1.0);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    double corners[3][3] = {}, centre[3] = {}, normal[3] = {};
    for (int k = 0; k < 3; ++k) {
        const shapes::SurfaceVertex& v = mesh.vertices[mesh.indices[first + static_cast<std::size_t>(k)]];
        for (int axis = 0; axis < 3; ++axis) {
            corners[k][axis] = m[axis] * v.position[0] + m[4 + axis] * v.position[1] + m[8 + axis] * v.position[2] +
                               m[12 + axis];
            centre[axis] += corners[k][axis] / 3;
            normal[axis] += m[axis] * v.normal[0] + m[4 + axis] * v.normal[1] + m[8 + axis] * v.normal[2];
        }
    }
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    double half = 0;
    for (const auto& corner : corners)
        half = std::max(half, std::sqrt(std::pow(corner[0] - centre[0], 2) + std::pow(corner[1] - centre[1], 2) +
                                        std::pow(corner[2] - centre[2], 2)));
    const bool steep = std::abs(normal[1] / length) > 0.9;

    texture_ = bindTexture(gradientTexels(), 8, 8, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    if (GetParam().last) glDisable(GL_DEPTH_TEST);
    auto render = [&](void (*draw)(double)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, 0.5, 1.5);
        gluLookAt(centre[0] + normal[0] / length, centre[1] + normal[1] / length, centre[2] + normal[2] / length,
                  centre[0], centre[1], centre[2], steep ? 1 : 0, steep ? 0 : 1, 0);
        draw(1.0);
        return readPixels();
    };
    const std::vector<Rgb> plain = render(meshByPlainElements);
    const std::vector<Rgb> ranged = render(solidTeapot);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_NE(plain[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)], kBackground);
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != ranged[i];
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, TeapotEndsByRange, ::testing::Values(MeshEnd{"First", false}, MeshEnd{"Last", true}),
                         [](const ::testing::TestParamInfo<MeshEnd>& info) { return std::string(info.param.name); });
