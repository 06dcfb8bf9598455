#pragma once
#include <cstdint>

#include "platform/opengl/device_context.h"

// The window system's OpenGL binding: a pixel format set once on a window, a rendering context
// created for it and made current, and the buffer swap.
namespace platform {

constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x20;
constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// What a window's pixel format is asked to provide.
struct PixelFormatRequest {
    std::uint32_t flags = 0;
    std::uint8_t pixelType = PFD_TYPE_RGBA;
    std::uint8_t layerType = PFD_MAIN_PLANE;
};

using GLContext = void*;

// The index of a format that meets the request, 0 if there is none. The one format a window offers
// is RGBA with 8 bits a channel, double-buffered, with a 24-bit depth buffer.
int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request);
bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request);
// A context for a window whose pixel format has been set, not yet current; null on failure.
GLContext createContext(DeviceContext dc);
// Makes the context current on the calling thread, with buffer swaps unsynchronised.
bool makeCurrent(DeviceContext dc, GLContext context);
bool swapBuffers(DeviceContext dc);
// The context current on the calling thread, null when there is none.
GLContext currentContext();

}  // namespace platform
