#pragma once
#include "platform/forms/form.h"
// A resize made from outside that the renderer sees before SDL does.

// Gives the form's X11 window a new client size through SDL's own connection to the X server and
// waits, by asking the server for the window's geometry, until the server has made it. The round
// trips read the server's event for the new size into Xlib's queue, where SDL sees it only at its
// next look for events; the renderer, which asks the server itself at a frame's first drawing, sees
// the new size at once. False if the size never came within a few seconds, or off X11.
bool resizeBehindSDL(const platform::TForm& form, int width, int height);
