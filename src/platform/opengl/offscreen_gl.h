#pragma once
#include <memory>
// A hidden window with its own current OpenGL context (the same pixel format as the game's window),
// for drawing code that runs outside the game: tests and benchmarks.
namespace platform {

class OffscreenGL {
public:
    OffscreenGL(int width, int height);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool ok() const;
    void makeCurrent();
    void swap();
    void resize(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
