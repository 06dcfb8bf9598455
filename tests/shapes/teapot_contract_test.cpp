/*
 * Runs both teapot drawings in either matrix mode and checks what they do to the caller's OpenGL
 * state. One suite sets up unusual state, takes a snapshot on each side of the draw and compares
 * the two; the other fills the current matrix stack to measure how many levels a draw needs. Both
 * change state in a context shared with other tests, so they derive from a fixture whose teardown
 * undoes it.
 */
#include <GL/gl.h>

#include <tuple>
#include <vector>

#include "support/gl_test.h"
#include "teapot_cases.h"

namespace {

// The order matters: a snapshot stores one flag per entry here, and a mismatch at index i is
// reported with the capability at index i.
const GLenum kCapabilities[] = {
    GL_TEXTURE_2D, GL_AUTO_NORMAL, GL_NORMALIZE, GL_MAP2_VERTEX_3, GL_MAP2_TEXTURE_COORD_2,
    GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY,
    GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY,
};

// Everything the teapot promises to leave as it found it.
struct Snapshot {
    GLint mode = 0, projectionDepth = 0, modelViewDepth = 0;
    // Sized to 16 up front because glGetFloatv writes straight into its storage; as a vector it
    // also compares element by element.
    std::vector<GLfloat> matrix = std::vector<GLfloat>(16);
    std::vector<GLboolean> enabled;
    GLint gridSegments[2] = {};
    GLfloat gridDomain[4] = {};
    GLvoid* vertexPointer = nullptr;
    GLvoid* texCoordPointer = nullptr;
    GLint vertexSize = 0, vertexStride = 0, texCoordSize = 0;

    static Snapshot take() {
        Snapshot s;
        glGetIntegerv(GL_MATRIX_MODE, &s.mode);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
        // Only the current mode's matrix is read. For the other stack a snapshot holds just the
        // depth.
        glGetFloatv(s.mode == GL_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, s.matrix.data());
        for (GLenum cap : kCapabilities) s.enabled.push_back(glIsEnabled(cap));
        glGetIntegerv(GL_MAP2_GRID_SEGMENTS, s.gridSegments);
        glGetFloatv(GL_MAP2_GRID_DOMAIN, s.gridDomain);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.vertexPointer);
        glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &s.texCoordPointer);
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &s.vertexSize);
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &s.vertexStride);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &s.texCoordSize);
        return s;
    }
};

void expectSame(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.modelViewDepth, before.modelViewDepth);
    // Exact float comparison: popping a saved matrix passes, while undoing a transform with its
    // inverse could fail through rounding.
    EXPECT_EQ(after.matrix, before.matrix);
    for (std::size_t i = 0; i < before.enabled.size(); ++i)
        EXPECT_EQ(after.enabled[i], before.enabled[i]) << "capability 0x" << std::hex << kCapabilities[i];
    EXPECT_EQ(after.gridSegments[0], before.gridSegments[0]);
    EXPECT_EQ(after.gridSegments[1], before.gridSegments[1]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.gridDomain[i], before.gridDomain[i]);
    EXPECT_EQ(after.vertexPointer, before.vertexPointer);
    EXPECT_EQ(after.texCoordPointer, before.texCoordPointer);
    EXPECT_EQ(after.vertexSize, before.vertexSize);
    EXPECT_EQ(after.vertexStride, before.vertexStride);
    EXPECT_EQ(after.texCoordSize, before.texCoordSize);
}

// Client arrays the caller has set up; static so that no pointer outlives its data.
const GLfloat kCallerVertices[8] = {};
// Each array holds four vertices' worth: 4 x 2 positions, 4 x 4 texture coordinates and 4 x 3
// colours, matching the sizes given to the pointer calls in the test.
const GLfloat kCallerTexCoords[16] = {};
const GLfloat kCallerColours[12] = {};

using ContractParam = std::tuple<TeapotDrawing, GLenum, bool>;

// Builds names such as CachedOnProjectionTextured; the three parts keep every combination's name
// unique, as GoogleTest requires.
std::string contractName(const ::testing::TestParamInfo<ContractParam>& info) {
    const auto& [drawing, mode, texturing] = info.param;
    return std::string(drawing.name) + "On" + modeName(mode) + (texturing ? "Textured" : "Plain");
}

}  // namespace

// Puts back what these tests change that the shared context's set-up does not reset.
class TeapotStateTest : public GLTest {
protected:
    void TearDown() override {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        while (glGetError() != GL_NO_ERROR) {
        }
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
            // Depth 1 is the bottom of a stack, where another pop would be an underflow error. The
            // loop ends with the model-view mode current.
            glMatrixMode(mode);
            while (stackDepth(mode) > 1) glPopMatrix();
        }
    }
};

class TeapotContract : public TeapotStateTest, public ::testing::WithParamInterface<ContractParam> {
protected:
    // A draw that did nothing would pass every state comparison, so the test also asks for at
    // least one pixel that is not black.
    static bool anythingDrawn() {
        for (const auto& p : readPixels())
            if (p[0] || p[1] || p[2]) return true;
        return false;
    }
};

// The caller's matrix, enables, evaluator grid and client arrays all come back as they were, in
// either matrix mode and with 2D texturing on or off.
TEST_P(TeapotContract, LeavesTheCallersStateAsItFoundIt) {
    const auto& [drawing, mode, texturing] = GetParam();
    glMatrixMode(mode);
    glLoadIdentity();
    // A matrix far from identity, so that a draw ending in glLoadIdentity instead of restoring it
    // is noticed.
    glRotatef(17.0f, 0.3f, 1.0f, 0.2f);
    glTranslatef(0.05f, -0.1f, 0.02f);
    if (texturing) glEnable(GL_TEXTURE_2D);
    // Every value differs from OpenGL's initial grid of one segment over 0 to 1, so resetting to
    // the defaults does not count as restoring.
    glMapGrid2f(3, 0.25f, 0.5f, 5, 0.125f, 0.75f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 8, kCallerVertices);
    glTexCoordPointer(4, GL_FLOAT, 0, kCallerTexCoords);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, kCallerColours);
    // Reading the error also clears it, so whatever is found after the draw was not caused by this
    // set-up.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const Snapshot before = Snapshot::take();
    drawing.draw(0.6);
    const Snapshot after = Snapshot::take();

    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    expectSame(before, after);
    EXPECT_TRUE(anythingDrawn());
}

INSTANTIATE_TEST_SUITE_P(BothDrawings, TeapotContract,
                         ::testing::Combine(::testing::ValuesIn(kTeapotDrawings),
                                            ::testing::Values(GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW)),
                                            ::testing::Bool()),
                         contractName);

using StackParam = std::tuple<TeapotDrawing, GLenum>;

// Shares the teardown because its test ends with a stack still full.
class TeapotStack : public TeapotStateTest, public ::testing::WithParamInterface<StackParam> {};

// The teapot needs exactly one free level of the current matrix stack: with one level left it
// draws without error and touches no other stack; with none left its push overflows.
TEST_P(TeapotStack, UsesExactlyOneLevelOfTheCurrentStack) {
    const auto& [drawing, mode] = GetParam();
    const GLenum other = mode == GL_PROJECTION ? GL_MODELVIEW : GL_PROJECTION;
    GLint maxDepth = 0;
    // The limit varies between implementations, so it is queried. With a limit of 32, the loop
    // below stops at 31 and leaves one level for the draw.
    glGetIntegerv(mode == GL_PROJECTION ? GL_MAX_PROJECTION_STACK_DEPTH : GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
    glMatrixMode(mode);
    while (stackDepth(mode) < maxDepth - 1) glPushMatrix();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    drawing.draw(0.5);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "one free level must be enough";
    EXPECT_EQ(stackDepth(mode), maxDepth - 1);
    EXPECT_EQ(stackDepth(other), 1);

    // Takes the last free level, so the next push by the draw must fail.
    glPushMatrix();
    ASSERT_EQ(stackDepth(mode), maxDepth);
    drawing.draw(0.5);
    // A push on a full stack records this error and leaves the stack as it was. The depth is not
    // compared after this draw; teardown unwinds whatever remains.
    EXPECT_EQ(glGetError(), GLenum(GL_STACK_OVERFLOW)) << "the teapot must push the current stack";
}

INSTANTIATE_TEST_SUITE_P(BothDrawings, TeapotStack,
                         ::testing::Combine(::testing::ValuesIn(kTeapotDrawings),
                                            ::testing::Values(GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW))),
                         [](const ::testing::TestParamInfo<StackParam>& info) {
                             return std::string(std::get<0>(info.param).name) + "On" + modeName(std::get<1>(info.param));
                         });
