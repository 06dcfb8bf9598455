// The application icon at the icon theme's sizes, judged by the properties a picture of a teapot
// must have to read well on a light and on a dark desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "main/app_icon.h"

namespace {

struct Picture {
    int size;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size + x]; }
    // Outside the square counts as clear ground.
    bool opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size && (at(x, y) >> 24) >= 128;
    }
    double luminance(int x, int y) const {
        std::uint32_t c = at(x, y);
        return (0.2126 * ((c >> 16) & 255) + 0.7152 * ((c >> 8) & 255) + 0.0722 * (c & 255)) / 255;
    }
};

// The pixels of one kind (opaque or not) reached from `starts` through their four neighbours.
std::vector<bool> reached(const Picture& p, bool opaque, const std::vector<std::pair<int, int>>& starts) {
    std::vector<bool> seen(p.pixels.size(), false);
    std::queue<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= p.size || y >= p.size || p.opaque(x, y) != opaque) return;
        std::size_t i = static_cast<std::size_t>(y) * p.size + x;
        if (seen[i]) return;
        seen[i] = true;
        todo.push({x, y});
    };
    for (auto [x, y] : starts) visit(x, y);
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    return seen;
}

// Each size drawn once for all the tests.
const Picture& iconOfSize(int size) {
    static std::map<int, Picture> drawn;
    auto found = drawn.find(size);
    if (found == drawn.end()) found = drawn.emplace(size, Picture{size, drawAppIcon(size)}).first;
    return found->second;
}

class AppIcon : public ::testing::TestWithParam<int> {
protected:
    const Picture& icon = iconOfSize(GetParam());
    int n = GetParam();
};

TEST_P(AppIcon, IsOneTeapotOnATransparentGround) {
    ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(n * n));
    int opaque = 0;
    std::vector<std::pair<int, int>> first;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            if (border) {
                EXPECT_EQ(icon.at(x, y) >> 24, 0u) << "the border is clear at " << x << "," << y;
            }
            if (icon.opaque(x, y)) {
                ++opaque;
                if (first.empty()) first.push_back({x, y});
            }
        }
    EXPECT_GT(opaque, n * n / 4) << "the teapot fills a good part of the square";
    EXPECT_LT(opaque, n * n * 6 / 10) << "and leaves a transparent ground";
    ASSERT_FALSE(first.empty());
    auto piece = reached(icon, true, first);
    int connected = 0;
    for (bool b : piece) connected += b;
    EXPECT_EQ(connected, opaque) << "body, lid, spout and handle hang together in one piece";
}

// The handle is one loop: one clear eye that the ground outside does not reach, left of the
// middle. A second enclosed hole reads as a double loop.
TEST_P(AppIcon, HasAHandleWithOneEyeOnTheLeft) {
    std::vector<std::pair<int, int>> border;
    for (int i = 0; i < n; ++i) border.insert(border.end(), {{i, 0}, {i, n - 1}, {0, i}, {n - 1, i}});
    auto outside = reached(icon, false, border);
    int eye = 0, eyeRightOfMiddle = 0, holes = 0;
    std::vector<bool> counted(outside);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * n + x;
            if (icon.opaque(x, y) || outside[i]) continue;
            ++eye;
            eyeRightOfMiddle += x >= n / 2;
            if (counted[i]) continue;
            ++holes;
            auto hole = reached(icon, false, {{x, y}});
            for (std::size_t j = 0; j < hole.size(); ++j) counted[j] = counted[j] || hole[j];
        }
    EXPECT_GE(eye, n * n / 200 + 2) << "the handle's eye";
    EXPECT_EQ(holes, 1) << "one eye, one loop";
    EXPECT_EQ(eyeRightOfMiddle, 0);
}

// The lid is light glaze, not a dark blob: in the middle columns of the picture's top 30 %, where
// the knob and the lid are, at least a quarter of the picture is light.
TEST_P(AppIcon, HasALightLid) {
    int top = -1, bottom = -1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (icon.opaque(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    int opaque = 0, light = 0;
    for (int y = top; y < top + (bottom - top + 1) * 3 / 10; ++y)
        for (int x = n * 35 / 100; x <= n * 65 / 100; ++x)
            if (icon.opaque(x, y)) {
                ++opaque;
                light += icon.luminance(x, y) > 0.6;
            }
    ASSERT_GT(opaque, 0);
    EXPECT_GE(4 * light, opaque) << "light: " << light << " of " << opaque;
}

// The spout rises on the right: the right-most opaque column lies above the teapot's middle height,
// and there is opaque picture in the right fifth, above the middle, apart from the body.
TEST_P(AppIcon, HasASpoutRisingOnTheRight) {
    int rightmost = -1, top = n, bottom = -1, rightmostY = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (icon.opaque(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                if (x > rightmost) rightmost = x, rightmostY = y;
            }
    ASSERT_GE(rightmost, 0);
    EXPECT_GE(rightmost, n * 85 / 100) << "the spout reaches out to the right";
    EXPECT_LT(rightmostY, (top + bottom) / 2) << "its tip stands above the teapot's middle";
}

// The lid ends in a knob: the picture's top is narrow and in the middle.
TEST_P(AppIcon, HasALidWithAKnobOnTop) {
    int top = -1;
    for (int y = 0; y < n && top < 0; ++y)
        for (int x = 0; x < n; ++x)
            if (icon.opaque(x, y)) top = y;
    ASSERT_GE(top, 0);
    // Two pixels below the top (a little more at large sizes): the knob alone, near the middle.
    int row = top + std::max(2, n / 40), left = n, right = -1;
    for (int x = 0; x < n; ++x)
        if (icon.opaque(x, row)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    EXPECT_LE(right - left + 1, n * 15 / 100) << "the knob is narrow";
    EXPECT_NEAR((left + right) / 2.0, n / 2.0, n * 0.08) << "and on the middle";
}

// An outline for light desktops, a light glaze for dark ones: the silhouette's edge is dark, and
// at least half of what lies inside it is light glaze (the rest: cobalt, seams and shading).
TEST_P(AppIcon, HasADarkOutlineRoundALightGlaze) {
    int edge = 0, darkEdge = 0, inside = 0, light = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!icon.opaque(x, y)) continue;
            bool onEdge = !icon.opaque(x + 1, y) || !icon.opaque(x - 1, y) || !icon.opaque(x, y + 1) ||
                          !icon.opaque(x, y - 1);
            if (onEdge) {
                ++edge;
                darkEdge += icon.luminance(x, y) < 0.3;
            } else {
                ++inside;
                light += icon.luminance(x, y) > 0.6;
            }
        }
    ASSERT_GT(edge, 0);
    EXPECT_GE(darkEdge, edge * 9 / 10) << "the silhouette's edge is dark all round: " << darkEdge << " of " << edge;
    EXPECT_GE(light, inside / 2) << "the glaze inside is light: " << light << " of " << inside;
}

// The sizes the package installs in the icon theme.
INSTANTIATE_TEST_SUITE_P(ThemeSizes, AppIcon, ::testing::Values(QUORRIN_ICON_SIZES),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "px";
                         });

}  // namespace
