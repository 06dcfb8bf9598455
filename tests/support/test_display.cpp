// The test display that a real-window or OpenGL test plays on, set as DISPLAY as the program starts.
// tools/with-display.sh starts the test displays and names them in QUORRIN_TEST_DISPLAYS, in the
// order of the ids of tests/test-display.json; ctest gives each test one of them
// (CTEST_RESOURCE_GROUP_<n>_TEST_DISPLAY = "id:<id>,slots:<slots>"): a real-window test all of its
// slots, for the screen and the keyboard focus to itself, an OpenGL test one. Without that (a run
// without the resource file, a display that has no name, a test program started by hand) the test
// plays on DISPLAY as it is.
//
// A lock file per display keeps to the same sharing wherever the tests run: a real-window test
// holds it alone (QUORRIN_TEST_DISPLAY_WHOLE), an OpenGL test with the other OpenGL tests. Under
// ctest with the resource file it never has to wait.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#ifndef QUORRIN_TEST_DISPLAY_WHOLE
#error "QUORRIN_TEST_DISPLAY_WHOLE: 1 for a real-window test program, 0 for an OpenGL one"
#endif

namespace {

std::string variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

// The display that ctest gave this test, by its name from tools/with-display.sh; empty if none.
std::string givenDisplay() {
    const int groups = std::atoi(variable("CTEST_RESOURCE_GROUP_COUNT").c_str());
    for (int g = 0; g < groups; ++g) {
        const std::string group = "CTEST_RESOURCE_GROUP_" + std::to_string(g);
        if (variable(group) != "test_display") continue;
        const std::string given = variable(group + "_TEST_DISPLAY");  // "id:1,slots:64"
        if (given.rfind("id:", 0) != 0) continue;
        const std::string id = given.substr(3, given.find(',') - 3);
        std::istringstream names(variable("QUORRIN_TEST_DISPLAYS"));
        int index = 0;
        for (std::string name; names >> name; ++index)
            if (std::to_string(index) == id) return name;
    }
    return "";
}

// DISPLAY is set as the program starts, before any GoogleTest environment (a hidden game, say)
// opens a window; the lock is taken only once the tests run, not while ctest lists them.
[[maybe_unused]] const bool displaySet = [] {
    const std::string given = givenDisplay();
    return !given.empty() && setenv("DISPLAY", given.c_str(), 1) == 0;
}();

class DisplayLock : public ::testing::Environment {
public:
    void SetUp() override {
        std::string display = variable("DISPLAY");
        if (display.empty()) return;  // the tests say what they miss
        for (char& c : display)
            if (c == '/' || c == ':') c = '_';
        const std::string lock =
            (std::filesystem::temp_directory_path() / ("quorrin-test-display" + display + ".lock")).string();
        // Kept open, and the lock with it, until the program ends; not handed to the game.
        const int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) flock(fd, QUORRIN_TEST_DISPLAY_WHOLE ? LOCK_EX : LOCK_SH);
    }
};

[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new DisplayLock);

}  // namespace
