// The game's real frame tick, and a bare frame (clear and swap only) for comparison, at several
// window sizes. The game's window is built as at launch, with its world, and kept hidden.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game_fixture.h"
#include "main/form1.h"

namespace {

void BM_Tick(benchmark::State& state) {
    if (!bench::useGameWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no game window");
        return;
    }
    for (auto _ : state) {
        Form1->TimerTimer(nullptr);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareFrame(benchmark::State& state) {
    if (!bench::useGameWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no game window");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::swapBuffers(Form1->GetDC());
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

void windowSizes(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{1920, 1080}, {1280, 720}, {2560, 1440}, {3840, 2160}}) b->Args({w, h});
    b->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Tick)->Apply(windowSizes);
BENCHMARK(BM_BareFrame)->Apply(windowSizes);
