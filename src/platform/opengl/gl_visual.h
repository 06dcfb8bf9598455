#pragma once
// Asks SDL for the one pixel format the platform offers GL windows (RGBA with 8 bits a channel,
// double-buffered, a 24-bit depth buffer); it applies to windows created after the call.
namespace platform::detail {

void requestOfferedPixelFormat();

// Tells the user, once per run, on the standard error, that the game goes on without a picture.
void reportOpenGLUnavailable(const char* reason);

}  // namespace platform::detail
