// Reads back what the terminal host sends in the graphics protocols, as a terminal would.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Frame.h"

namespace bigdeal {

/// A kitty image as the program sent it: the keys of its first sequence and its pixels.
struct KittyImage {
    std::map<std::string, std::string> keys;
    std::vector<std::uint8_t> rgb;
};

/// The last complete kitty image in the bytes (base64 of zlib-compressed RGB) with the
/// patches sent after it written into it; nullopt when there is none.
std::optional<KittyImage> lastKittyImage(const std::string& bytes);

/// A sixel image: its palette as given, in percent, and a palette number for every pixel.
struct SixelImage {
    int width = 0;
    int height = 0;
    std::map<int, std::array<int, 3>> palette;
    std::vector<int> pixels;  ///< −1 where no sixel was drawn
};

/// The first sixel image in the bytes; nullopt when there is none or it is malformed.
std::optional<SixelImage> firstSixelImage(const std::string& bytes);

}  // namespace bigdeal
