// Runs every benchmark, then prints how a tick compares with a bare frame of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps the real time of each benchmark (the median when it is repeated) while the console shows
// the usual table.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median) medians[run.run_name.str()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) single[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Milliseconds (or the benchmark's own unit) of a benchmark by its name without aggregate suffix.
    double time(const std::string& name) const {
        if (auto m = medians.find(name); m != medians.end()) return m->second;
        if (auto s = single.find(name); s != single.end()) return s->second;
        return 0;
    }

private:
    std::map<std::string, double> medians, single;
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
        double tick = reporter.time("BM_Tick" + suffix), bare = reporter.time("BM_BareFrame" + suffix);
        if (tick <= 0 || bare <= 0) continue;
        std::printf("  %-14s tick %7.2f ms  bare %6.2f ms  ratio %.2f\n", size, tick, bare, tick / bare);
    }
    double evaluated = reporter.time("BM_TeapotEvaluated"), cached = reporter.time("BM_TeapotCached");
    if (evaluated > 0 && cached > 0) std::printf("Teapot: evaluators / cached mesh %.2f\n", evaluated / cached);
    return 0;
}
