/*
 * Reads a form's window back from the X server as RGB pixels, and counts the pixels in which two
 * such pictures differ.
 */
#include "window_contents.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "desktop.h"

WindowContents windowContents(const platform::TForm& form) {
    // Opened at the first call and shared by the later ones; if opening fails, every call returns
    // empty contents.
    static Display* display = XOpenDisplay(nullptr);
    WindowContents contents;
    const Window window = x11WindowOf(form);
    XWindowAttributes attributes;
    // The checks run left to right, so the server is asked only with a display and a window at
    // hand.
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes)) return contents;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return contents;
    contents.width = attributes.width;
    contents.height = attributes.height;
    contents.pixels.reserve(static_cast<std::size_t>(contents.width) * contents.height);
    // XGetPixel hides the image's byte order and depth; the mask drops bits above the low 24.
    for (int y = 0; y < contents.height; ++y)
        for (int x = 0; x < contents.width; ++x)
            contents.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return contents;
}

long differingPixels(const WindowContents& a, const WindowContents& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    // Equal sizes are taken to mean equally long pixel lists, as windowContents() fills them.
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}
