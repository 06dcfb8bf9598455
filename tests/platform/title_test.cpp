/*
 * Checks how an executable's path becomes an application title, first on a table of literal paths
 * and then on the path of the running test program. The second test feeds one platform function's
 * result into the other, so it also depends on the name the test binary is built under.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/forms/title.h"

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }


class ApplicationTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, ComesFromTheExecutableName) {
    EXPECT_EQ(platform::applicationTitleFrom(GetParam().path), GetParam().title);
}

// Directories go first, then everything from the first dot of the file name; the first letter
// keeps its case and the rest become lower case. So teaPOT.duel.v2.bin gives teapot, TEAPOT gives
// Teapot, and .hidden gives nothing.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitle,
                         ::testing::Values(TitleCase{"quorrin", "quorrin"}, TitleCase{"DUEL.EXE", "Duel"},
                                           TitleCase{"/usr/games/quorrin", "quorrin"},
                                           TitleCase{"/usr/games/Quorrin", "Quorrin"},
                                           TitleCase{"/opt/My.Games/teaPOT.duel.v2.bin", "teapot"},
                                           TitleCase{"/opt/TEAPOT", "Teapot"}, TitleCase{"./x", "x"}, TitleCase{"/bin/.hidden", ""},
                                           TitleCase{"", ""}));

TEST(ApplicationTitleOfThisProcess, UsesTheRunningExecutable) {
    std::string path = platform::executablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(platform::applicationTitleFrom(path), "platform_unit_tests");
}

}  // namespace
