#include "platform/opengl/frame_economy.h"

#include <SDL2/SDL.h>

#include <map>

#include "platform/forms/open_message_boxes.h"  // a box open over the window is part of its picture
#include "platform/opengl/frame_economy_events.h"

// Every rule by which a tick may leave its drawing out, each with its reason.
//
// A drawn frame is always drawn whole: the tick clears the whole buffer, then draws both views. No
// frame trusts what an earlier one left in the back buffer, whose contents are undefined once the
// renderer has given the window a new one (which it does for a new size, at the first drawing of a
// frame, from the size it asks the window system for then).
//
// So a frame left out is right only when the window shows the very frame the tick would draw. That
// holds when all of these hold:
// 1. Drawing the scene does not move the world on in a way that any frame could show. A ball in
//    flight is flown by the drawing pass itself: left out, it would stop. A ball that can never again
//    show or hit (beyond the reach of every view and of the hit, and never coming nearer: the game's
//    sceneOf) may stop unseen, and its scene does not count as moving. Its frames show no ball, the
//    first one drawn out of reach included, since the ball is out of reach at every place it takes
//    from then on; and its key tells it apart from a ball within reach, so that the frame on screen
//    is one drawn with it out of reach before a tick may leave its drawing out.
// 2. The frame swapped last was drawn from a picture equal to the tick's, bit for bit: the program's
//    scene, the window's outer and client sizes (the views' places and the buffer's size follow
//    them) and the number of boxes open over it.
// 3. That frame's pass was whole: no other pass began between its start and its swap (a box opened
//    during the pass runs ticks nested in its loop that draw frames of their own) and no window event
//    came meanwhile (a resize under the box runs the resize handler, which resets the viewport and
//    projection for the rest of the pass, and the rest is drawn anywhere). In the game a box opens
//    during a pass only when a ball in flight hits, and no later picture equals one with a ball in
//    flight; the rule keeps the economy right without leaning on that.
// 4. The window shows that frame untouched. It does from the swap until the window system touches
//    the window: a part exposed (painted with the background), a new size, shown, hidden, minimised,
//    maximised or restored. Each of these comes as a window event and forgets the frame, as does a
//    context made current on the window (the back buffer may be another). A frame swapped while the
//    window was not on screen is not what the window shows when it comes back.
// 5. The frame was drawn at the size the window has: the drawable's size now is the size it had at
//    the last two swaps. SDL's size changes when SDL reads the window system's event or sets the
//    size itself, the renderer's when it asks the window system at a frame's first drawing; the two
//    can differ for the frame swapped first after a change. A size the window system has given the
//    window but SDL has not read yet leaves the tick's picture as it was: the frame drawn then is
//    cleared whole at the renderer's size with the views where the picture puts them, and the event
//    that SDL reads next forgets it.
// Otherwise, and whatever the rest says, a window that cannot be seen at all (minimised) shows
// nothing a frame could change; its restore is an event that forgets the frame on screen.
namespace platform {

namespace {

// A window's last swapped frame: whether it was swapped while the window was on screen, the
// drawable size it was swapped at, how many swaps in a row have been at that size with no window
// event between them, and the picture it was drawn from when its pass was whole.
struct LastFrame {
    bool shown = false;
    int width = 0, height = 0;
    int swapsAtSize = 0;
    std::optional<std::vector<std::uint32_t>> picture;
};

std::map<SDL_Window*, LastFrame>& lastFrames() {
    static std::map<SDL_Window*, LastFrame> frames;
    return frames;
}

unsigned passesBegun = 0;
unsigned windowEventsNoted = 0;

bool onScreen(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool canBeSeen(SDL_Window* window) { return !window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED); }

bool atSizeOf(SDL_Window* window, const LastFrame& frame) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width == frame.width && height == frame.height;
}

std::vector<std::uint32_t> pictureOf(const WindowSizes& sizes, const Scene& scene) {
    std::vector<std::uint32_t> picture = scene.key;
    for (int value : {sizes.width, sizes.height, sizes.clientWidth, sizes.clientHeight, OpenMessageBoxes()})
        picture.push_back(static_cast<std::uint32_t>(value));
    return picture;
}

bool showsPicture(SDL_Window* window, const std::vector<std::uint32_t>& picture) {
    auto found = lastFrames().find(window);
    if (found == lastFrames().end()) return false;
    const LastFrame& frame = found->second;
    return frame.picture == picture && frame.shown && frame.swapsAtSize >= 2 && onScreen(window) &&
           atSizeOf(window, frame);
}

}  // namespace

std::optional<FramePass> frameToDraw(DeviceContext dc, const WindowSizes& sizes, const Scene& scene) {
    auto* window = static_cast<SDL_Window*>(dc.window());
    std::vector<std::uint32_t> picture = pictureOf(sizes, scene);
    if (!scene.movesAsItIsDrawn && (!canBeSeen(window) || showsPicture(window, picture))) return std::nullopt;
    return FramePass{window, std::move(picture), ++passesBegun, windowEventsNoted};
}

void notePresented(const FramePass& pass) {
    auto* window = static_cast<SDL_Window*>(pass.window);
    LastFrame& frame = lastFrames()[window];
    if (pass.number == passesBegun && pass.windowEvents == windowEventsNoted)
        frame.picture = pass.picture;
    else
        frame.picture.reset();
}

void detail::noteWindowEvent(SDL_Window* window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            lastFrames()[window] = LastFrame{};
            ++windowEventsNoted;
            break;
        default: break;
    }
}

void detail::noteSwap(SDL_Window* window) {
    // Until its pass says otherwise, a frame swapped is drawn from no known picture.
    LastFrame& frame = lastFrames()[window];
    frame.picture.reset();
    frame.shown = onScreen(window);
    frame.swapsAtSize = atSizeOf(window, frame) && frame.swapsAtSize > 0 ? frame.swapsAtSize + 1 : 1;
    SDL_GL_GetDrawableSize(window, &frame.width, &frame.height);
}

void detail::noteContextMadeCurrent(SDL_Window* window) {
    lastFrames()[window] = LastFrame{};
    ++windowEventsNoted;
}

void detail::forgetWindow(SDL_Window* window) { lastFrames().erase(window); }

}  // namespace platform
