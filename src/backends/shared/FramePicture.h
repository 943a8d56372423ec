// The console's frame as a picture of 32-bit pixels, as a window's texture or a page's canvas
// takes it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Frame.h"

namespace bigdeal {

/// How a 32-bit pixel holds its colour.
enum class PixelOrder {
    Argb,  ///< the value 0xAARRGGBB (an SDL texture)
    Rgba,  ///< the bytes red, green, blue, alpha in memory, little-endian (a canvas's ImageData)
};

/// Width × height pixels, row-major.
struct FramePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// Paints the frame's colour numbers through its palette into `picture`, reusing its storage.
/// The start-up text mode, which shows no pixels, is a blank (black) screen of 640 × 350.
void paintFramePicture(const Frame& frame, PixelOrder order, FramePicture& picture);

}  // namespace bigdeal
