#pragma once
// Asks SDL for the one pixel format the platform offers GL windows (RGBA with 8 bits a channel,
// double-buffered, a 24-bit depth buffer); it applies to windows created after the call.
namespace platform::detail {

void requestOfferedPixelFormat();

}  // namespace platform::detail
