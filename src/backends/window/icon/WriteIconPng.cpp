// Writes the window's icon as a PNG file of the given size, for the icon theme folders that
// desktops look in: their menus and software centres show those, not the window's own icon.
//   bigdeal_icon_png SIZE FILE
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "backends/window/Picture.h"
#include "backends/window/WindowIcon.h"
#include "files/PngWriter.h"

int main(int argc, char** argv) {
    int size = 0;
    const char* sizeEnd = argc == 3 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 3 || std::from_chars(argv[1], sizeEnd, size).ptr != sizeEnd || size < 16) {
        std::fputs("usage: bigdeal_icon_png SIZE FILE (SIZE at least 16)\n", stderr);
        return 2;
    }
    bigdeal::window::RgbPicture icon = bigdeal::window::rgbOf(bigdeal::window::windowIcon(size));
    std::string error;
    if (!bigdeal::writePng(argv[2], icon.width, icon.height, icon.rgb, error)) {
        std::fprintf(stderr, "bigdeal_icon_png: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
