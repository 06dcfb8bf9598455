// Writes the application icon to a PNG file at one size, for the desktop's icon theme: the same
// picture the game gives its window, drawn by the same code.
#include <charconv>
#include <iostream>
#include <string_view>

#include "main/app_icon.h"
#include "png_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_icon <size> <file.png>\n";
        return 2;
    }
    std::string_view text = argv[1];
    int size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
        std::cerr << "make_icon: the size must be a whole number from 1 to 1024, not \"" << text << "\"\n";
        return 2;
    }
    if (!writePng(argv[2], size, size, drawAppIcon(size), true)) {
        std::cerr << "make_icon: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
