// The console's frame as a picture of 32-bit pixels, as a window's texture or a page's canvas
// takes it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "backends/shared/PixelRect.h"
#include "host/Frame.h"

namespace bigdeal {

/// How a 32-bit pixel holds its colour.
enum class PixelOrder {
    Argb,  ///< the value 0xAARRGGBB (an SDL texture)
    Rgba,  ///< the bytes red, green, blue, alpha in memory, little-endian (a canvas's ImageData)
};

/// Width × height pixels, row-major, and what the last painting changed in them.
struct FramePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    /// The smallest rectangle holding every pixel that the last painting changed; the whole
    /// picture when it changed its size, its palette or from the start-up text mode.
    PixelRect changed;
    /// The colour numbers and the palette that the pixels were last painted from, so that a
    /// painting repaints only what differs (a key typed changes one cell of the screen); no
    /// colour numbers while the picture is blank or not painted yet.
    std::vector<std::uint8_t> colourNumbers;
    std::array<Rgb, 16> palette{};
};

/// Paints the frame's colour numbers through its palette into `picture`, reusing its storage,
/// and records in `picture.changed` what differs from what it held before.
/// The start-up text mode, which shows no pixels, is a blank (black) screen of 640 × 350.
void paintFramePicture(const Frame& frame, PixelOrder order, FramePicture& picture);

}  // namespace bigdeal
