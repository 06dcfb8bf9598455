#pragma once
// What the program does with the X server's errors and with a lost connection to it.
namespace platform::detail {

// Replaces Xlib's default handlers, which end the program on any error: an error raised by an
// OpenGL (GLX) request means that there is no picture, said once on stderr, and every other error
// is let go, so that no request of the program's can end it. A lost connection to the X server
// ends the program with status 1 and one line on stderr. Does nothing off X11.
void handleXErrors();

}  // namespace platform::detail
