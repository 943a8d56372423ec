// PNG files read back: the program's dumps and screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::support {

/// A picture as red, green and blue bytes, row-major; empty (width 0) when it cannot be read.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// A palette picture as it is stored: the colour number of every pixel and the palette.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> palette;  ///< red, green, blue of each palette entry
    std::vector<std::uint8_t> colours;  ///< row-major colour numbers
    std::string error;                  ///< why it could not be read; empty when it was
};

RgbImage readRgbPng(const std::filesystem::path& path);

IndexedImage readIndexedPng(const std::filesystem::path& path);

}  // namespace bigdeal::support
