#pragma once
// The game's main window for benchmarks: built once as at launch (from the folder the game runs
// from, so its textures load), hidden, its context made current again before each use.
namespace bench {

// Sizes the hidden game window's client area and makes its context current; false if the game
// window or its context could not be made.
bool useGameWindow(int width, int height);

}  // namespace bench
