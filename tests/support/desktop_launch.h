#pragma once
// The game on an X server of the test's own: the server started with the options given, a client
// of it, a folder of the game's own, and the launch options that put the game on that server (and
// on no other display system) with its standard error in a file of that folder.
#include <optional>
#include <string>

#include "support/game_output.h"
#include "support/game_process.h"
#include "support/x11_client.h"
#include "support/x_server.h"

namespace xtest {

// The game on `display` (or with none), its standard error kept in `stderrPath` (empty: the
// test's own).
inline LaunchOptions launchOn(std::optional<std::string> display, const std::string& stderrPath) {
    LaunchOptions options;
    options.environment = {{"DISPLAY", std::move(display)}, {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt}};
    options.stderrPath = stderrPath;
    return options;
}

struct DesktopLaunch {
    explicit DesktopLaunch(const XServerOptions& serverOptions = {}) : server(serverOptions) {
        if (server.ok()) x.emplace(server.display());
    }
    // The server and the client's connection to it are up.
    bool ok() const { return x.has_value(); }
    // The options that put the game on this server, its standard error in `errors`.
    LaunchOptions options() const { return launchOn(server.display(), errors); }
    // The game's lines on its standard error so far, all of them.
    std::string said() const { return readAll(errors); }

    XServer server;
    std::optional<Client> x;
    TempDir folder;  // empty: the test puts textures in it when it needs them
    std::string errors = folder.path() + "/stderr";
};

}  // namespace xtest
