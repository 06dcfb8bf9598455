/*
 * Shares one offscreen context among the tests of a suite and, before each test, makes it current
 * and resets the viewport, matrices, depth test, colours and buffers that an earlier test may have
 * changed.
 */
#include "gl_test.h"

std::unique_ptr<platform::OffscreenGL> GLTest::context_;

void GLTest::SetUpTestSuite() {
    if (!context_) context_ = std::make_unique<platform::OffscreenGL>(kWidth, kHeight);
}

void GLTest::TearDownTestSuite() { context_.reset(); }

void GLTest::SetUp() {
    ASSERT_TRUE(context_ && context_->ok()) << "no OpenGL context (is DISPLAY set?)";
    context_->makeCurrent();
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

std::vector<std::array<std::uint8_t, 3>> GLTest::readPixels(int x, int y, int w, int h) {
    std::vector<std::array<std::uint8_t, 3>> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Packs rows without gaps to fit the vector: with the default alignment of 4, a row of 5
    // pixels would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

int GLTest::stackDepth(GLenum mode) {
    GLint depth = 0;
    // Any mode other than GL_PROJECTION reads the modelview depth.
    glGetIntegerv(mode == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH : GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}
