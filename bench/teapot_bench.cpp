// The textured teapot at the game's size, drawn by the evaluators and from the cached mesh, into a
// hidden 512 x 512 window. glFinish in the loop makes the rendering itself part of the time.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/opengl/offscreen_gl.h"
#include "shapes/teapot.h"

namespace {

constexpr int kSize = 512;

// One context for both benchmarks, with a 64 x 64 checker skin bound and 2D texturing on.
platform::OffscreenGL* teapotContext() {
    static std::unique_ptr<platform::OffscreenGL> context = [] {
        auto gl = std::make_unique<platform::OffscreenGL>(kSize, kSize);
        if (!gl->ok()) return gl;
        std::vector<std::uint8_t> texels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool dark = ((x / 8) + (y / 8)) % 2 != 0;
                texels.insert(texels.end(), {std::uint8_t(dark ? 40 : 230), std::uint8_t(dark ? 60 : 220),
                                             std::uint8_t(dark ? 160 : 200)});
            }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glViewport(0, 0, kSize, kSize);
        return gl;
    }();
    return context->ok() ? context.get() : nullptr;
}

// One frame of the game's chase view of a teapot: 0.4 behind it, size 0.05, all on the projection matrix.
void drawFrame(void (*teapot)(double)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 10.0);
    gluLookAt(0.0, 0.1, -0.4, 0.0, 0.1, 0.0, 0.0, 1.0, 0.0);
    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(0.0f, 0.035f, 0.0f);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    teapot(0.05);
    glPopMatrix();
    glFinish();
}

void runTeapot(benchmark::State& state, void (*teapot)(double)) {
    platform::OffscreenGL* gl = teapotContext();
    if (!gl) {
        state.SkipWithError("no OpenGL context (is DISPLAY set?)");
        return;
    }
    gl->makeCurrent();
    drawFrame(teapot);  // the cached mesh is built on its first use, outside the timing
    for (auto _ : state) drawFrame(teapot);
}

void BM_TeapotEvaluated(benchmark::State& state) { runTeapot(state, solidTeapotEvaluated); }
void BM_TeapotCached(benchmark::State& state) { runTeapot(state, solidTeapot); }

}  // namespace

BENCHMARK(BM_TeapotEvaluated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeapotCached)->Unit(benchmark::kMicrosecond);
