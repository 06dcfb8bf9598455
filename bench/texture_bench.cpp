// Loading a 1024 x 1024 bitmap into a mipmapped texture: the read, the colour exchange, and GLU's
// mipmap builder.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/opengl/offscreen_gl.h"
#include "support/bmp_writer.h"
#include "texture/texture.h"

namespace {

void BM_LoadTexture1024(benchmark::State& state) {
    platform::OffscreenGL gl(16, 16);
    if (!gl.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    char path[] = "/tmp/quorrin-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    testsupport::writeFile(path, testsupport::bmp24(1024, 1024, [](int x, int y) {
        return testsupport::Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y)};
    }));
    for (auto _ : state) {
        TTexture texture;
        texture.load(path);
        glFinish();
        state.PauseTiming();
        glDeleteTextures(1, &texture.id);  // the game never frees one; here they would pile up
        state.ResumeTiming();
    }
    unlink(path);
}

}  // namespace

BENCHMARK(BM_LoadTexture1024)->Unit(benchmark::kMillisecond);
