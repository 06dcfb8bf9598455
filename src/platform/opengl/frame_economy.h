#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/opengl/device_context.h"

// The frame economy: a tick leaves its drawing out when the window already shows, untouched, the very
// frame it would draw. Every rule, with the reason it holds, is in frame_economy.cpp; the window's
// events and buffer swaps feed it (frame_economy_events.h).
namespace platform {

// What a frame shows of the program's world: a key, compared bit for bit, such that two frames drawn
// with equal keys at the same window sizes have the same pixels; and whether drawing it moves the
// world on in a way that this frame or a later one can show, in which case it is always drawn.
struct Scene {
    std::vector<std::uint32_t> key;
    bool movesAsItIsDrawn = false;
};

// A frame being drawn, from the decision to draw it to its swap.
struct FramePass {
    void* window;
    std::vector<std::uint32_t> picture;  // the scene's key with the window's sizes and boxes
    unsigned number;                     // passes begun before it, nested ones included
    unsigned windowEvents;               // window events noted before it
};

// A window's outer size (frame included) and client size, in pixels, as its form has them now.
struct WindowSizes {
    int width = 0, height = 0;
    int clientWidth = 0, clientHeight = 0;
};

// Nothing when the tick may leave its drawing of `scene` out: the window of `dc`, at `sizes`, shows
// that frame already, or cannot be seen at all. Otherwise the pass in which the tick draws the whole
// frame now.
std::optional<FramePass> frameToDraw(DeviceContext dc, const WindowSizes& sizes, const Scene& scene);

// The frame of `pass` has been swapped into the window.
void notePresented(const FramePass& pass);

}  // namespace platform
