#pragma once
// Folders of the tests' own for the game to run from, with copies of the game's textures.
#include <filesystem>
#include <string>

namespace xtest {

// Copies the game's two textures into `to`/textures.
inline void copyGameTextures(const std::string& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to + "/textures");
    for (const char* name : {"wall.bmp", "tea.bmp"})
        fs::copy_file(fs::path(QUORRIN_GAME_DIR) / "textures" / name, fs::path(to) / "textures" / name);
}

}  // namespace xtest
