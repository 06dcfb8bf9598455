#pragma once
// Reading the game's picture: where its two views lie in the window and what they show.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "support/teapot_skin.h"
#include "support/x11_client.h"

namespace views {

struct Layout {
    int clientHeight, half, q;  // the views span client rows from the bottom q to 4q
    xtest::Rect view(bool right) const {
        return {right ? half : 0, clientHeight - 4 * q, half, 3 * q};
    }
};

// The views' placement follows the window's outer size, frame included.
inline Layout layoutOf(const xtest::Client& x, Window w) {
    xtest::Rect c = x.clientRect(w);
    xtest::Extents f = x.frameExtents(w);
    int outerW = c.width + static_cast<int>(f.left + f.right), outerH = c.height + static_cast<int>(f.top + f.bottom);
    return {c.height, outerW / 2, outerH / 5};
}

using picture::count;
using picture::cyan;
using picture::differing;

// The teapot's glaze: cream, or cobalt blue.
inline bool skin(std::uint32_t p) { return isTeapotSkin(p); }

// What a fresh drawing of the whole window gives: the window system erases the window to its black
// background and tells the game to paint it anew (an expose), and the game draws a whole frame.
// Nothing when no frame without black came within the timeout.
inline std::optional<xtest::Image> freshDrawing(const xtest::Client& x, Window w) {
    XClearArea(x.display(), w, 0, 0, 0, 0, 1);
    XSync(x.display(), 0);
    xtest::Image fresh;
    const bool drawn = xtest::waitUntil([&] {
        fresh = x.capture(w);
        return fresh.width > 0 && count(fresh, {0, 0, fresh.width, fresh.height}, [](std::uint32_t p) {
                   return p == 0;
               }) == 0;
    }, std::chrono::seconds(5));
    if (!drawn) return std::nullopt;
    return fresh;
}

// How many pixels of what the window shows now differ from a fresh drawing of it; -1 when there was
// no fresh drawing or it came at another size.
inline int differingFromFreshDrawing(const xtest::Client& x, Window w) {
    const xtest::Image shown = x.capture(w);
    const std::optional<xtest::Image> fresh = freshDrawing(x, w);
    if (!fresh || fresh->width != shown.width || fresh->height != shown.height) return -1;
    return differing(shown, *fresh, {0, 0, shown.width, shown.height});
}

}  // namespace views
