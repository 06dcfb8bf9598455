#pragma once
// The game started in a folder of its own, its standard error kept in a file beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/game_output.h"
#include "support/game_process.h"
#include "support/game_window.h"
#include "support/x11_client.h"

namespace xtest {

struct Launch {
    Client x;
    TempDir folder;
    std::string errors = folder.path() + "/stderr.txt";
    std::optional<GameProcess> game;

    std::string textures() const { return folder.path() + "/textures"; }
    void start() {
        LaunchOptions options;
        options.stderrPath = errors;
        game.emplace(QUORRIN_GAME, folder.path(), options);
    }
    std::optional<Window> box(const std::string& title) {
        using namespace std::chrono_literals;
        return x.waitForWindow(game->pid(), title, 10s);
    }
    Window mainWindow() {
        using namespace std::chrono_literals;
        return x.waitForWindow(game->pid(), kCaption, 10s).value_or(0);
    }
    // How often `line` stands on stderr as a line of its own, once it is there (within 5 s).
    int stderrLineCount(const std::string& line) {
        using namespace std::chrono_literals;
        auto count = [&] {
            std::string all = "\n" + readAll(errors);
            int n = 0;
            for (auto at = all.find("\n" + line + "\n"); at != std::string::npos; at = all.find("\n" + line + "\n", at + 1))
                ++n;
            return n;
        };
        waitUntil([&] { return count() > 0; }, 5s);
        return count();
    }
    bool stderrHasLine(const std::string& line) { return stderrLineCount(line) > 0; }
    // Escape on the main window ends the game with 0.
    void quit(Window main) {
        using namespace std::chrono_literals;
        x.activate(main);
        xdotool("key Escape");
        EXPECT_EQ(game->waitForExit(10s), 0);
    }
};

}  // namespace xtest
