// The message boxes' windows as the window manager sees them: dialogs of the main window with a
// fixed size, each one centred on the screen, a second one stacked on the first too; and the keys
// that close them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

#include "duelists.h"
#include "game_folder.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Quorrin V0.2b";
constexpr const char* kTitle = "quorrin";

// The window with its frame, in root coordinates.
xtest::Rect outerRect(const xtest::Client& x, Window w) {
    xtest::Rect client = x.clientRect(w);
    xtest::Extents frame = x.frameExtents(w);
    return {client.x - static_cast<int>(frame.left), client.y - static_cast<int>(frame.top),
            client.width + static_cast<int>(frame.left + frame.right),
            client.height + static_cast<int>(frame.top + frame.bottom)};
}

// Centred to the pixel: the same space (within the one pixel an odd difference leaves) on either side.
::testing::AssertionResult centredOn(const xtest::Rect& box, const xtest::Rect& screen) {
    int left = box.x - screen.x, right = screen.x + screen.width - (box.x + box.width);
    int top = box.y - screen.y, bottom = screen.y + screen.height - (box.y + box.height);
    if (std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "space left " << left << ", right " << right << ", top " << top
                                         << ", bottom " << bottom;
}

// The error box of a launch without textures, opened before the main window is shown, is centred.
TEST(ErrorBoxWindow, IsCentredOnTheScreen) {
    xtest::XServerOptions options;
    options.screen = "1024x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.frameExtents(*box).top > 0; }, 5s)) << "framed";
    EXPECT_TRUE(centredOn(outerRect(x, *box), x.screen()));
}

TEST(WinMessageWindows, AreFixedSizeDialogsOfTheMainWindowAllCentredWhenStacked) {
    xtest::XServerOptions options;
    options.screen = "1024x600x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.hasState(*main, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    x.activate(*main);

    // Both hit at once from the same spot: the second message opens while the first is open.
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    ASSERT_TRUE(duel.fire("space shift", 2)) << "two messages stacked";
    std::vector<Window> boxes = x.windowsOf(game.pid(), kTitle);  // in the order they were shown
    ASSERT_EQ(boxes.size(), 2u);

    EXPECT_TRUE(centredOn(outerRect(x, boxes[0]), x.screen())) << "the first";
    EXPECT_TRUE(centredOn(outerRect(x, boxes[1]), x.screen())) << "the one stacked on it";

    for (Window box : boxes) {
        EXPECT_EQ(x.transientFor(box), *main);
        EXPECT_TRUE(x.fixedSize(box)) << "not resizable";
        std::vector<std::string> types = x.atomNames(box, "_NET_WM_WINDOW_TYPE");
        EXPECT_EQ(types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
        // The frame's buttons, in the Motif hints window managers read: decorations are given, and
        // neither all of them nor the minimise, maximise or resize-border ones.
        std::vector<unsigned long> motif = x.cardinals(box, "_MOTIF_WM_HINTS");
        ASSERT_GE(motif.size(), 3u);
        EXPECT_TRUE(motif[0] & 2) << "decorations given";
        EXPECT_EQ(motif[2] & (1 | 4 | 32 | 64), 0u) << "decorations " << motif[2];
        // What the window manager offers: no maximising or resizing.
        std::vector<std::string> actions = x.atomNames(box, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_FALSE(actions.empty()) << "the window manager's list of what it offers";
        for (const char* offered :
             {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_EQ(std::count(actions.begin(), actions.end(), offered), 0) << offered;
    }

    // The newest box has the keyboard; Enter closes both in turn, and Escape ends the game.
    for (std::size_t open = 2; open > 0; --open) {
        ASSERT_TRUE(xtest::waitUntil([&] {
            auto a = x.cardinals(x.root(), "_NET_ACTIVE_WINDOW");
            return !a.empty() && a[0] == boxes[open - 1];
        }, 5s));
        x.xdotool("key Return");
        ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == open - 1; }, 5s));
    }
    ASSERT_TRUE(xtest::waitUntil([&] {
        auto a = x.cardinals(x.root(), "_NET_ACTIVE_WINDOW");
        return !a.empty() && a[0] == *main;
    }, 5s));
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

// What a box looks like, by properties that do not depend on the font's exact shapes.
struct BoxLooks {
    xtest::Rect client;
    int textHeight = 0;  // the rows that the text above the button inks
};

// The error box of a launch without textures on this server, its look, and Enter to close it.
std::optional<BoxLooks> errorBoxLooks(const xtest::XServer& server, const xtest::Client& x,
                                      std::vector<std::pair<std::string, std::optional<std::string>>> variables) {
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt}, {"GDK_SCALE", std::nullopt}};
    for (auto& v : variables) launch.environment.push_back(std::move(v));
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    auto box = x.waitForWindow(game.pid(), kTitle);
    if (!box || !xtest::waitUntil([&] { return x.frameExtents(*box).top > 0; }, 5s)) return std::nullopt;
    BoxLooks looks;
    looks.client = x.clientRect(*box);
    xtest::Image image;
    const auto buttonBorder = [](std::uint32_t p) { return p == 0x0078D7; };
    int buttonTop = -1;
    xtest::waitUntil([&] {  // drawn once it shows its button
        image = x.capture(*box);
        for (int y = 0; image.width > 0 && y < image.height && buttonTop < 0; ++y)
            if (buttonBorder(image.at(image.width / 2, y))) buttonTop = y;
        return buttonTop > 0;
    }, 5s);
    int first = -1, last = -1;
    for (int y = 0; y < buttonTop; ++y)
        for (int x0 = 0; x0 < image.width; ++x0) {
            std::uint32_t p = image.at(x0, y);
            if ((p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    looks.textHeight = first < 0 ? 0 : last - first + 1;
    x.activate(*box);
    x.xdotool("key Return");
    if (!xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s)) return std::nullopt;
    return looks;
}

bool loadResources(const xtest::XServer& server, const std::string& resources) {
    xtest::TempDir folder;
    std::ofstream(folder.path() + "/resources") << resources;
    std::string command = "DISPLAY=" + server.display() + " xrdb -load " + folder.path() + "/resources";
    return std::system(command.c_str()) == 0;
}

struct ScaleCase {
    const char* name;
    const char* resources;  // loaded with xrdb
    const char* gdkScale;   // GDK_SCALE, when set
    double factor;          // what the box is drawn at, against 96 dpi
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class DesktopScale : public ::testing::TestWithParam<ScaleCase> {};

// The desktop's scale (Xft.dpi in the X resources, or GTK's GDK_SCALE) scales the box, its text
// with it; at 96 dpi it is the box of a desktop that says nothing. Each is measured against that one,
// on the same server.
TEST_P(DesktopScale, ScalesTheBoxAndItsText) {
    xtest::XServerOptions options;
    options.screen = "1600x1000x24";
    xtest::XServer server(options);
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    std::optional<BoxLooks> plain = errorBoxLooks(server, x, {});
    ASSERT_TRUE(plain) << "the box where the desktop says nothing";
    ASSERT_GT(plain->textHeight, 5);
    // As at 96 dpi: a line of text beside the 32-pixel icon, its margins of 14 and the 26-pixel
    // button below, 14 from the text and from the bottom; as wide as the least width of 200.
    EXPECT_EQ(plain->client.height, 14 + 32 + 14 + 26 + 14);
    EXPECT_EQ(plain->client.width, 200);
    ASSERT_TRUE(loadResources(server, GetParam().resources));
    std::vector<std::pair<std::string, std::optional<std::string>>> variables;
    if (GetParam().gdkScale) variables.emplace_back("GDK_SCALE", GetParam().gdkScale);
    std::optional<BoxLooks> scaled = errorBoxLooks(server, x, variables);
    ASSERT_TRUE(scaled);
    const double f = GetParam().factor;
    if (f == 1.0) {
        EXPECT_EQ(scaled->client.width, plain->client.width);
        EXPECT_EQ(scaled->client.height, plain->client.height);
        EXPECT_EQ(scaled->textHeight, plain->textHeight);
    } else {
        // Text does not scale to the pixel: its width and height within a few per cent.
        EXPECT_NEAR(scaled->client.width, plain->client.width * f, plain->client.width * f * 0.06);
        EXPECT_NEAR(scaled->client.height, plain->client.height * f, plain->client.height * f * 0.06);
        EXPECT_NEAR(scaled->textHeight, plain->textHeight * f, plain->textHeight * f * 0.2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopScale,
    ::testing::Values(ScaleCase{"XftDpi96", "Xft.dpi: 96\n", nullptr, 1.0},
                      ScaleCase{"OtherResourcesOnly", "Xft.antialias: 1\nXcursor.size: 24\n", nullptr, 1.0},
                      ScaleCase{"XftDpi192", "Xft.dpi: 192\n", nullptr, 2.0},
                      ScaleCase{"XftDpi144", "Xft.dpi:\t144\n", nullptr, 1.5},
                      ScaleCase{"GdkScale2", "", "2", 2.0}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Whether the box is still open after `time`, for the key test below.
bool staysOpen(const xtest::Client& x, xtest::GameProcess& game, std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    return x.windowsOf(game.pid(), kTitle).size() == 1 && game.running();
}

class KeyHeldAsABoxOpens : public ::testing::TestWithParam<const char*> {};

// A key that closes a box but was already down when the box opened (here held from before the
// launch, the error box of a missing texture) neither closes it by the repeats that the X server
// sends once the box has the keyboard (auto-repeat is on, as by default) nor when it is let go; a
// press made while the box is open closes it.
TEST_P(KeyHeldAsABoxOpens, DoesNotCloseIt) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    ASSERT_TRUE(x.xdotool("keydown " + std::string(GetParam())));
    xtest::TempDir folder;  // no textures
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, folder.path(), launch);
    auto box = x.waitForWindow(game.pid(), kTitle);
    ASSERT_TRUE(box);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *box; }, 5s)) << "the box has the keys";
    bool openWhileHeld = staysOpen(x, game, 1500ms);  // past the repeat delay
    x.xdotool("keyup " + std::string(GetParam()));
    EXPECT_TRUE(openWhileHeld) << "closed by the held key's repeats";
    EXPECT_TRUE(staysOpen(x, game, 500ms)) << "closed when the held key was let go";
    x.xdotool("key " + std::string(GetParam()));
    EXPECT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s))
        << "a fresh press closes it";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHeldAsABoxOpens, ::testing::Values("Return", "KP_Enter", "Escape", "space"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The right player holds Space, the fire key, as the win message opens over the game: neither its
// repeats nor letting it go close the message; a fresh Space does.
TEST(WinMessage, StaysOpenWhileTheFireKeyIsHeldAndWhenItIsLetGo) {
    xtest::XServer server;
    ASSERT_TRUE(server.ok());
    xtest::Client x(server.display());
    xtest::LaunchOptions launch;
    launch.environment = {{"DISPLAY", server.display()}};
    xtest::GameProcess game(QUORRIN_GAME, QUORRIN_GAME_DIR, launch);
    auto main = x.waitForWindow(game.pid(), kCaption);
    ASSERT_TRUE(main);
    x.activate(*main);
    Duelists duel(x, game, *main);
    ASSERT_TRUE(duel.meetInTheCorner()) << "the teapots never came to rest in the corner";
    game.suspend();
    x.xdotool("keydown space");
    game.resume();
    ASSERT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).size() == 1; }, 60s));
    Window box = x.windowsOf(game.pid(), kTitle).at(0);
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == box; }, 5s)) << "the box has the keys";
    bool openWhileHeld = staysOpen(x, game, 1500ms);
    x.xdotool("keyup space");
    EXPECT_TRUE(openWhileHeld) << "closed by Space's repeats";
    EXPECT_TRUE(staysOpen(x, game, 500ms)) << "closed when Space was let go";
    x.xdotool("key space");
    EXPECT_TRUE(xtest::waitUntil([&] { return x.windowsOf(game.pid(), kTitle).empty(); }, 5s));
    ASSERT_TRUE(xtest::waitUntil([&] { return x.inputFocus() == *main; }, 5s));
    std::this_thread::sleep_for(300ms);
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitForExit(10s), 0);
}

}  // namespace
