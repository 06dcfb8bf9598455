#pragma once
#include <cstdint>
#include <vector>

#include "platform/forms/form.h"
// What a form's window shows, read from the X server over a connection of the test's own.

struct WindowContents {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, top row first
    bool operator==(const WindowContents&) const = default;
};

// The whole client area of the form's X11 window as the server has it now; empty off X11.
WindowContents windowContents(const platform::TForm& form);

// How many pixels differ between two pictures of one size; -1 when their sizes differ.
long differingPixels(const WindowContents& a, const WindowContents& b);
