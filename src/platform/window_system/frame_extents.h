#pragma once
namespace platform::detail {

// The frame the window manager puts around a window, so that a stored outer size can be turned into
// a client size. All zero when no window manager answers (no frame).
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace platform::detail
