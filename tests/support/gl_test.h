#pragma once
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/opengl/offscreen_gl.h"

// A test with a real Mesa context current on a hidden window, shared by the tests of one suite.
// The viewport is reset to the whole window and the state to OpenGL's defaults where it matters.
class GLTest : public ::testing::Test {
public:
    static constexpr int kWidth = 128, kHeight = 128;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Pixels of the back buffer, RGB, bottom row first.
    static std::vector<std::array<std::uint8_t, 3>> readPixels(int x = 0, int y = 0, int w = kWidth, int h = kHeight);
    // The depth of the current matrix stack of `mode` (GL_MODELVIEW or GL_PROJECTION).
    static int stackDepth(GLenum mode);

    static std::unique_ptr<platform::OffscreenGL> context_;
};
