#pragma once
// What only Wayland does for the windows: called only for windows of SDL's Wayland driver.
#include <SDL2/SDL.h>

#include <memory>

namespace platform::detail::wayland {

// Whether the window is one of SDL's Wayland driver.
bool isWaylandWindow(SDL_Window* window);

// The window's background colour (0xRRGGBB), painted by keepBackground.
void setBackgroundColour(SDL_Window* window, unsigned rgb);
void noteDrawnWithOpenGL(SDL_Window* window);
void keepBackground(const SDL_WindowEvent& event);

// A picture for a window drawn by the program itself, shown through buffers of shared memory that
// the compositor reads (wl_shm), which every compositor offers and which need no OpenGL. SDL 2.26
// has no such surface of its own on Wayland: it shows a window's surface only through a GL renderer,
// which fails where OpenGL does and makes a context of its own current.
class SharedMemoryPicture {
public:
    // Null for a window of another driver, or where the compositor offers no shared memory.
    static std::unique_ptr<SharedMemoryPicture> forWindow(SDL_Window* window);
    ~SharedMemoryPicture();
    SharedMemoryPicture(const SharedMemoryPicture&) = delete;
    SharedMemoryPicture& operator=(const SharedMemoryPicture&) = delete;

    // A surface of the window's size in pixels to draw the next picture into; null when none can be had.
    SDL_Surface* begin();
    // Puts what was drawn since begin on the screen.
    void show();

private:
    struct Buffer;
    struct Impl;
    explicit SharedMemoryPicture(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail::wayland
