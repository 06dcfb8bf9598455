#pragma once
#include "platform/forms/form.h"

// What a window shows of the frames swapped into it. A frame stays on screen until the window system
// touches the window: a part exposed (painted with the background), a new size, minimising or
// restoring. Until a window has been on screen, nothing of its frames is known to show.
namespace platform {

// Whether the window shows, untouched, the frame of its last buffer swap, drawn at the size it shows
// at: the last two swaps were at the window's present size, with no resize since the first of them.
bool lastFrameStillShown(DeviceContext dc);

// Whether any of the window can be seen: false while it is minimised.
bool windowCanBeSeen(DeviceContext dc);

}  // namespace platform
