// Runs every benchmark, then prints how a tick compares with a bare frame of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps the real time of each run while the console shows the usual table.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nTick / bare frame (real time):\n");
    for (const char* size : {"w:1280/h:720", "w:1920/h:1080", "w:2560/h:1440", "w:3840/h:2160"}) {
        std::string suffix = std::string("/") + size + "/process_time/real_time";
        auto tick = reporter.milliseconds.find("BM_Tick" + suffix);
        auto bare = reporter.milliseconds.find("BM_BareFrame" + suffix);
        if (tick == reporter.milliseconds.end() || bare == reporter.milliseconds.end() || bare->second <= 0) continue;
        std::printf("  %-14s tick %7.2f ms  bare %6.2f ms  ratio %.2f\n", size, tick->second, bare->second,
                    tick->second / bare->second);
    }
    auto evaluated = reporter.milliseconds.find("BM_TeapotEvaluated");
    auto cached = reporter.milliseconds.find("BM_TeapotCached");
    if (evaluated != reporter.milliseconds.end() && cached != reporter.milliseconds.end() && cached->second > 0)
        std::printf("Teapot: evaluators / cached mesh %.1f\n", evaluated->second / cached->second);
    return 0;
}
