// The launch's steps on a clock the test moves: which launches get a line, and what it says.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process/launch_steps.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

// A launch whose steps each take the given milliseconds, in order.
struct Step {
    const char* what;
    std::int64_t ms;
};

struct Launch {
    std::int64_t now = 5'000 * kMs;  // any start
    platform::LaunchSteps steps{[this] { return now; }};
    void run(const std::vector<Step>& all) {
        for (const Step& step : all) {
            steps.begin(step.what);
            now += step.ms * kMs;
        }
    }
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> said;  // empty: no line
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LaunchLine : public ::testing::TestWithParam<Case> {};

TEST_P(LaunchLine, NamesTheLongestStepOfASlowLaunchOnly) {
    Launch launch;
    launch.run(GetParam().steps);
    std::string line = launch.steps.end();
    if (GetParam().said.empty()) {
        EXPECT_EQ(line, "");
        return;
    }
    for (const std::string& part : GetParam().said) EXPECT_NE(line.find(part), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchLine,
    ::testing::Values(
        Case{"Quick", {{"connecting to the display", 30}, {"setting up OpenGL", 90}, {"reading the textures", 10}}, {}},
        Case{"JustOneSecond", {{"connecting to the display", 400}, {"setting up OpenGL", 600}}, {}},
        Case{"SlowDriver",
             {{"connecting to the display", 40}, {"setting up OpenGL", 2900}, {"reading the textures", 260}},
             {"slow start: the window took 3.2 s to open, 2.9 s of it setting up OpenGL (loading Mesa's driver"}},
        Case{"SlowJoysticks",
             {{"connecting to the display", 40}, {"looking for joysticks", 1500}, {"setting up OpenGL", 100}},
             {"took 1.6 s to open, 1.5 s of it looking for joysticks (SDL asks every input device"}},
        Case{"EverythingSlow",
             {{"connecting to the display", 500}, {"looking for joysticks", 500}, {"setting up OpenGL", 600},
              {"reading the textures", 500}},
             {"took 2.1 s to open, 0.6 s of it setting up OpenGL", "no step took most of it"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The time a box is open, boxes stacked on each other included, is not the launch's.
TEST(LaunchSteps, LeavesOutTheTimeBoxesAreOpen) {
    Launch launch;
    launch.run({{"setting up OpenGL", 100}, {"reading the textures", 200}});
    launch.steps.pause();
    launch.now += 4000 * kMs;
    launch.steps.pause();
    launch.now += 3000 * kMs;
    launch.steps.resume();
    launch.now += 2000 * kMs;
    launch.steps.resume();
    launch.now += 300 * kMs;
    EXPECT_EQ(launch.steps.end(), "") << "0.6 s of launch around 9 s of boxes";

    Launch slow;
    slow.run({{"reading the textures", 700}});
    slow.steps.pause();
    slow.now += 4000 * kMs;
    slow.steps.resume();
    slow.now += 700 * kMs;
    EXPECT_NE(slow.steps.end().find("took 1.4 s to open, 1.4 s of it reading the textures"), std::string::npos);
}

// Only the first end answers: a window shown again later is no launch.
TEST(LaunchSteps, EndsOnce) {
    Launch launch;
    launch.run({{"setting up OpenGL", 1500}});
    EXPECT_NE(launch.steps.end(), "");
    launch.now += 2000 * kMs;
    EXPECT_EQ(launch.steps.end(), "");
}

}  // namespace
