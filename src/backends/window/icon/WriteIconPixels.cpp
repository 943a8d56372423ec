// Writes the window's icon at a given size as raw pixels (red, green, blue, alpha, row by
// row), for the web page's build, which turns them into the PNG files of its manifest; it has
// no libpng, and runs this compiled to WebAssembly under node.
//   bigdeal_icon_pixels SIZE FILE
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "backends/window/WindowIcon.h"

int main(int argc, char** argv) {
    int size = 0;
    const char* sizeEnd = argc == 3 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 3 || std::from_chars(argv[1], sizeEnd, size).ptr != sizeEnd || size < 16) {
        std::fputs("usage: bigdeal_icon_pixels SIZE FILE (SIZE at least 16)\n", stderr);
        return 2;
    }
    const bigdeal::window::ArgbPicture icon = bigdeal::window::windowIcon(size);
    std::vector<unsigned char> bytes;
    bytes.reserve(icon.pixels.size() * 4);
    for (const std::uint32_t pixel : icon.pixels) {
        for (const int shift : {16, 8, 0, 24}) {
            bytes.push_back(static_cast<unsigned char>(pixel >> shift));
        }
    }
    std::FILE* file = std::fopen(argv[2], "wb");
    const bool written = file != nullptr &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fclose(file) == 0;
    if (!written) {
        std::fprintf(stderr, "bigdeal_icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
